/*
 * Turns a SettingsRecord into the text of the settings file and back, and moves that text to and
 * from disk. Formatting and parsing both handle three header lines first and then hand a Writer or
 * a Reader to WalkBody, whose sequence of calls is the file format. The Writer appends each value
 * to one string; the Reader takes the next line, checks it and stores it in the record. The first
 * line that does not fit puts the Reader in a failed state, after which it takes no line and
 * changes no field. The disk functions deal in raw bytes, so a caller reads and then parses, or
 * formats and then writes.
 */
#include "core/settingsfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/files.h"

namespace quintar {

namespace {

// ---------------------------------------------------------------- tables

constexpr int kSavedColors[kSavedColorCount] = {
    0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,  16,  17,
    18,  19,  20,  21,  22,  23,  24,  25,  26,  27,  28,  29,  30,  31,  32,  33,  34,  35,
    36,  37,  38,  39,  40,  41,  42,  43,  44,  45,  46,  47,  48,  49,  50,  51,  52,  53,
    423, 424, 425, 426, 427, 428, 429, 430, 525, 526, 527, 528, 529, 530, 531, 532, 541, 542,
};
// The order here is the order in the file, not that of the indexes: entry 0 is index 32 and entry
// 5 is index 0.
constexpr int kSavedTrans[kSavedTransCount] = {32, 36, 37, 38, 39, 0, 1, 2, 3, 4, 5, 6, 7,
                                               16, 17, 18, 19, 20, 21, 22, 23};

constexpr const char *kTrigWdLabels[8] = {"TrigWd1A", "TrigWd1B", "TrigWd2A", "TrigWd2B",
                                          "TrigWd3A", "TrigWd3B", "TrigWd4A", "TrigWd4B"};
// The double blanks belong to the labels. The reader compares a label character by character, so
// tidying one would make existing files fail.
constexpr const char *kPositionLabels[7] = {"CursorA position", "CursorB position", "CursorT position",
                                            "Screen  position", "V1 position",      "V2  position",
                                            "Chname  position"};

constexpr int32_t kLongMin = INT32_MIN, kLongMax = INT32_MAX;

// A colour as the program keeps it: 0x00BBGGRR, or a system colour
// (0x80000000 plus its index).
bool IsColour(long long v)
{
    // The value arrives as a signed 32-bit number, so a system colour is negative: 0x8000000F is
    // stored as -2147483633, which is the lower limit plus 15.
    return (v >= 0 && v <= 0xFFFFFF) || (v >= -2147483648LL && v <= -2147483648LL + 0xFF);
}

// The accepted numbers have a gap at 4, which a plain range cannot express; the Reader therefore
// passes this test to Number besides the limits 0 and 6.
bool IsClockSource(long long v) { return v >= 0 && v <= 6 && v != 4; }

// ---------------------------------------------------------------- Windows-1252

// Characters of bytes 0x80..0x9F; the five bytes Windows-1252 leaves free
// stand for the C1 controls of the same number, so that every byte survives.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Three bytes are enough, because the largest character passed in comes from kHigh and lies below
// 0x10000. For example 0x20AC becomes E2 82 AC, and 0xE9 becomes C3 A9.
void AppendUtf8(std::string &out, uint32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Goes back from a character to its byte. 0xA0 to 0xFF have the same number in both sets; the rest
// is looked up in kHigh, so 0x20AC, its first entry, gives 0x80. A character found in neither
// place becomes a question mark.
char ByteOfCharacter(uint32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c)
            return static_cast<char>(0x80 + i);
    return '?';
}

bool IsAscii(std::string_view s)
{
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// ---------------------------------------------------------------- numbers

void AppendInteger(std::string &out, long long n)
{
    // The sign place (a blank or "-"), the digits, one blank.
    char buf[24];
    // The sign is written separately, so only the magnitude is converted. Callers widen fields of
    // at most 32 bits, so the negation cannot overflow: even -2147483648 has its positive
    // counterpart in long long.
    auto r = std::to_chars(buf, buf + sizeof buf, n < 0 ? -n : n);
    out.push_back(n < 0 ? '-' : ' ');
    out.append(buf, r.ptr);
    out.push_back(' ');
}

// A single-precision value with at most seven significant digits, no
// trailing zeros and no zero before the point (" 1234 ", " .5 ",
// " 1.5E+07 ").
void AppendSingle(std::string &out, float value)
{
    const double x = value;
    // Infinity and NaN are written as 0 too, since ParseDecimal has no form for them and would
    // refuse the line.
    if (!std::isfinite(x) || x == 0) {
        out += " 0 ";
        return;
    }
    char buf[32];
    // Rounding to seven digits happens here, before the layout is chosen, so a carry into a new
    // leading digit is already in the exponent. 1234 gives "1.234000e+03", hence digits "1234" and
    // exponent 3.
    std::snprintf(buf, sizeof buf, "%.6e", std::fabs(x));   // d.dddddde+XX
    std::string digits;
    const char *e = std::strchr(buf, 'e');
    // Collects the digits before the exponent and skips whatever stands as the decimal point.
    for (const char *p = buf; p < e; ++p)
        if (*p >= '0' && *p <= '9')
            digits.push_back(*p);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const int exp10 = std::atoi(e + 1);
    out.push_back(x < 0 ? '-' : ' ');
    // Exponent form starts where the whole part would need more than seven digits, or where more
    // than four zeros would follow the point. 1234567 (exponent 6) and .00001 (exponent -5) are
    // still written plainly.
    if (exp10 >= 7 || exp10 < -5) {
        out.push_back(digits[0]);
        if (digits.size() > 1) {
            out.push_back('.');
            out.append(digits, 1, std::string::npos);
        }
        char ebuf[16];
        std::snprintf(ebuf, sizeof ebuf, "E%c%02d", exp10 < 0 ? '-' : '+', std::abs(exp10));
        out += ebuf;
    } else if (exp10 >= 0) {
        const std::size_t intLen = static_cast<std::size_t>(exp10) + 1;
        // Trailing zeros were stripped above, so those of the whole part must be put back: 1500
        // has digits "15" and a whole part of four places, which adds two zeros.
        if (digits.size() <= intLen) {
            out += digits;
            out.append(intLen - digits.size(), '0');
        } else {
            // The point falls inside the digits: 12.5 has digits "125" and exponent 1, so two
            // digits go before the point and one after.
            out.append(digits, 0, intLen);
            out.push_back('.');
            out.append(digits, intLen, std::string::npos);
        }
    } else {
        out.push_back('.');
        // The exponent counts the place of the first digit after the point, so one zero fewer is
        // needed: .05 has exponent -2 and gets one zero.
        out.append(static_cast<std::size_t>(-exp10 - 1), '0');
        out += digits;
    }
    out.push_back(' ');
}

std::string_view TrimBlanks(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// A whole number with an optional sign; false for anything else. Values
// beyond the 64-bit range saturate (and are then out of every range).
bool ParseInteger(std::string_view s, long long &value)
{
    const char *p = s.data();
    const char *const end = p + s.size();
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    bool negative = false;
    // The digits must follow the sign directly; "- 5" is refused, while blanks before the sign and
    // after the digits are skipped. That lets the padded form of AppendInteger, such as " 5 ",
    // read back.
    if (p < end && (*p == '-' || *p == '+'))
        negative = *p++ == '-';
    const char *const digits = p;
    long long v = 0;
    // Once v reaches 10^15, further digits are still checked but no longer added, so the
    // multiplication cannot overflow. The result is then at least 10^15 in size, outside the
    // 32-bit limits used by the callers.
    for (; p < end && *p >= '0' && *p <= '9'; ++p)
        if (v < 1000000000000000LL)
            v = v * 10 + (*p - '0');
    if (p == digits)
        return false;
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    if (p != end)
        return false;
    value = negative ? -v : v;
    return true;
}

// A decimal number (digits, an optional fraction, an optional exponent).
bool ParseDecimal(std::string_view s, double &value)
{
    s = TrimBlanks(s);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // The form is checked by hand before strtod sees it, because strtod would also take
    // hexadecimal numbers, "inf" and "nan".
    std::size_t i = 0, digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9')
        ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            ++i, ++digits;
    }
    // Digits on either side of the point count together: ".5" and "5." pass, a lone "." does not.
    if (digits == 0)
        return false;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        std::size_t expDigits = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            ++i, ++expDigits;
        if (expDigits == 0)
            return false;
    }
    // Anything left over after the number is refused. The length limit keeps the copy and its
    // terminating zero within buf, which strtod needs because a string_view has no terminator of
    // its own.
    if (i != s.size() || s.size() > 64)
        return false;
    char buf[72];
    std::memcpy(buf, s.data(), s.size());
    buf[s.size()] = '\0';
    char *end = nullptr;
    double v = std::strtod(buf, &end);
    // A well-formed number can still be too large for a double: "1E999" becomes infinity and is
    // refused here.
    if (end != buf + s.size() || !std::isfinite(v))
        return false;
    value = negative ? -v : v;
    return true;
}

// ---------------------------------------------------------------- writer

class Writer {
public:
    // Writer and Reader offer the same method names and parameters, so WalkBody compiles with
    // either; a method added to one is needed in the other once the walk calls it. Reserving the
    // space up front spares regrowing the string over tens of thousands of lines.
    Writer() { out_.reserve(640 * 1024); }
    // Moves the text out, so it is called once, after the last line has been written.
    std::string take() { return std::move(out_); }

    // Stands apart from WalkBody because here a value shares the line with its name, as in
    // "AutoSavesetting= 1 ", and because the first three lines can be read on their own.
    void Header(const SettingsRecord &r)
    {
        out_ += "Model=Quintar\r\n";
        out_ += "AutoSavesetting=";
        AppendInteger(out_, r.AutoSaveSetting);
        out_ += "\r\nAutoLoadsetting=";
        AppendInteger(out_, r.AutoLoadSetting);
        out_ += "\r\n";
    }
    void Empty() { out_ += "\r\n"; }
    void Label(std::string_view label)
    {
        out_ += label;
        out_ += "\r\n";
    }
    // The number follows the prefix with nothing between, so a wanted blank is part of the prefix:
    // "Ch_D" with 12 gives "Ch_D12", "User color " with 3 gives "User color 3".
    void Label(std::string_view prefix, int index)
    {
        out_ += prefix;
        char buf[12];
        auto r = std::to_chars(buf, buf + sizeof buf, index);
        out_.append(buf, r.ptr);
        out_ += "\r\n";
    }
    // The limits are there for the Reader; the Writer ignores them and writes the value as it
    // stands.
    template <class T> void Int(const T &v, long long, long long)
    {
        AppendInteger(out_, static_cast<long long>(v));
        out_ += "\r\n";
    }
    template <class T> void Clock(const T &v) { Int(v, 0, 0); }
    void Colour(const int32_t &v) { Int(v, 0, 0); }
    void Single(const float &v, double, double)
    {
        AppendSingle(out_, v);
        out_ += "\r\n";
    }
    void Bool(const bool &v) { out_ += v ? "True\r\n" : "False\r\n"; }
    void Text(const std::string &s)
    {
        // Marks where this text begins, so that the replacement below leaves the line ends of
        // earlier lines alone.
        const std::size_t start = out_.size();
        if (IsAscii(s))
            out_ += s;
        else
            out_ += Utf8ToWindows1252(s);
        // A line break inside a text would put every later value out of
        // step: it is written as a blank.
        for (std::size_t i = start; i < out_.size(); ++i)
            if (out_[i] == '\r' || out_[i] == '\n')
                out_[i] = ' ';
        out_ += "\r\n";
    }
    void ShownText(const std::string &s) { Text(s); }
    void Spare()
    {
        // These 202 lines are the difference between kSettingsFileLines and kSettingsReadLines.
        for (int i = 0; i < 101; ++i)
            out_ += "spare\r\n 0 \r\n";
    }
    // Constant, so the early exits in WalkBody never cut a written file short.
    bool failed() const { return false; }

private:
    std::string out_;
};

// ---------------------------------------------------------------- reader

class Reader {
public:
    // Keeps a view of the bytes and a reference to the error, so both must outlive the Reader.
    Reader(std::string_view bytes, SettingsError &error) : bytes_(bytes), error_(error) {}

    bool failed() const { return failed_; }
    SettingsParseResult result() const { return result_; }

    void Header(SettingsRecord &r)
    {
        std::string_view line;
        // The length is tested before substr, which throws when its start lies beyond the end of
        // the line. The name is then taken from the seventh character on, the length of "Model=".
        if (!Next(line) || line.size() < 6 || line.substr(6) != "Quintar") {
            // Set directly rather than through Fail, which reports Damaged. For an empty file Next
            // has already called Fail; the result, line and reason are overwritten here, so that
            // file too counts as ForeignModel.
            failed_ = true;
            result_ = SettingsParseResult::ForeignModel;
            error_.line = 1;
            error_.reason = "another product's settings";
            return;
        }
        HeaderValue("AutoSavesetting=", r.AutoSaveSetting, 0, 1);
        HeaderValue("AutoLoadsetting=", r.AutoLoadSetting, 0, 255);
    }
    void Empty()
    {
        std::string_view line;
        if (Next(line) && !line.empty())
            Fail("expected an empty line");
    }
    void Label(std::string_view label)
    {
        std::string_view line;
        if (Next(line) && line != label)
            Fail("expected \"" + std::string(label) + "\"");
    }
    // Compares the prefix and the number in place, building a string only for the message. The
    // length test makes "Ch_D1" differ from "Ch_D12".
    void Label(std::string_view prefix, int index)
    {
        std::string_view line;
        if (!Next(line))
            return;
        char buf[12];
        auto r = std::to_chars(buf, buf + sizeof buf, index);
        const std::string_view number(buf, static_cast<std::size_t>(r.ptr - buf));
        if (line.size() != prefix.size() + number.size() || line.substr(0, prefix.size()) != prefix ||
            line.substr(prefix.size()) != number)
            Fail("expected \"" + std::string(prefix) + std::string(number) + "\"");
    }
    // The field is assigned only after the line has passed, so a refused value leaves it as it
    // was. The limits must fit T, or the cast would cut the number: a uint8_t field needs an upper
    // limit of 255 or less.
    template <class T> void Int(T &v, long long lo, long long hi)
    {
        long long n = 0;
        if (Number(n, lo, hi, nullptr))
            v = static_cast<T>(n);
    }
    template <class T> void Clock(T &v)
    {
        long long n = 0;
        if (Number(n, 0, 6, IsClockSource))
            v = static_cast<T>(n);
    }
    void Colour(int32_t &v)
    {
        long long n = 0;
        if (Number(n, kLongMin, kLongMax, IsColour))
            v = static_cast<int32_t>(n);
    }
    void Single(float &v, double lo, double hi)
    {
        std::string_view line;
        if (!Next(line))
            return;
        double x = 0;
        // The range is tested on the double, before rounding to float. NaN cannot slip past the
        // two comparisons, since ParseDecimal returns only finite values.
        if (!ParseDecimal(line, x))
            Fail("not a number");
        else if (x < lo || x > hi)
            Fail("value out of range");
        else
            v = static_cast<float>(x);
    }
    void Bool(bool &v)
    {
        std::string_view line;
        if (!Next(line))
            return;
        // The match is exact: "true" or "True " with a trailing blank is refused.
        if (line == "True")
            v = true;
        else if (line == "False")
            v = false;
        else
            Fail("expected True or False");
    }
    void Text(std::string &s)
    {
        std::string_view line;
        if (!Next(line))
            return;
        if (IsAscii(line))
            s.assign(line);
        else
            s = Windows1252ToUtf8(line);
    }
    // The field is a string, not a bool, because an empty line is a third state that has to
    // survive loading and saving.
    void ShownText(std::string &s)
    {
        std::string_view line;
        if (!Next(line))
            return;
        if (line != "True" && line != "False" && !line.empty())
            Fail("expected True, False or an empty line");
        else
            s.assign(line);
    }
    // Takes no line, so whatever follows the display rows is not looked at, and a file that ends
    // there still parses as Ok.
    void Spare() {}

private:
    // Gives the next line without its line end, as a view into bytes_ that copies nothing. Every
    // reading method goes through here, which is how one failure stops all later ones and how
    // lineNo_ stays in step.
    bool Next(std::string_view &line)
    {
        if (failed_)
            return false;
        const std::size_t size = bytes_.size();
        if (pos_ >= size) {
            // Counts the line that is absent, so the error names the first line the file lacks.
            ++lineNo_;
            Fail("the file ends before this line");
            return false;
        }
        // Lines are short: one pass finds the line end and any CR.
        const char *const data = bytes_.data();
        std::size_t end = pos_;
        std::size_t returns = 0;
        for (; end < size; ++end) {
            const char c = data[end];
            if (c == '\n')
                break;
            returns += c == '\r';
        }
        std::size_t length = end - pos_;
        // A nonzero count means at least one character was passed, so data[end - 1] belongs to
        // this line. Only a CR in last place is part of the line end: "abc\r" gives "abc", while
        // "a\rb" keeps its count and is refused below.
        if (returns != 0 && data[end - 1] == '\r') {
            --length;
            --returns;
        }
        line = std::string_view(data + pos_, length);
        // Without a final line break this goes one past the size, which is why the end test above
        // uses >= and not equality.
        pos_ = end + 1;
        ++lineNo_;
        // The writer never puts a line break into a value.
        if (returns != 0) {
            Fail("a carriage return inside the line");
            return false;
        }
        return true;
    }
    bool Number(long long &n, long long lo, long long hi, bool (*accept)(long long))
    {
        std::string_view line;
        if (!Next(line))
            return false;
        if (!ParseInteger(line, n)) {
            Fail("not a whole number");
            return false;
        }
        // The filter runs only for a value already within the limits; a null pointer means the
        // limits are the whole test.
        if (n < lo || n > hi || (accept && !accept(n))) {
            Fail("value out of range");
            return false;
        }
        return true;
    }
    template <class T> void HeaderValue(std::string_view prefix, T &v, long long lo, long long hi)
    {
        std::string_view line;
        if (!Next(line))
            return;
        long long n = 0;
        // substr shortens itself to a short line, which then simply differs from the prefix. The
        // second substr is reached only after a match, so its start cannot lie past the end.
        if (line.substr(0, prefix.size()) != prefix)
            Fail("expected \"" + std::string(prefix) + "\"");
        else if (!ParseInteger(line.substr(prefix.size()), n))
            Fail("not a whole number");
        else if (n < lo || n > hi)
            Fail("value out of range");
        else
            v = static_cast<T>(n);
    }
    void Fail(std::string reason)
    {
        // Keeps the first failure, so line and reason belong to the same bad line.
        if (failed_)
            return;
        failed_ = true;
        result_ = SettingsParseResult::Damaged;
        error_.line = lineNo_;
        error_.reason = std::move(reason);
    }

    std::string_view bytes_;
    std::size_t pos_ = 0;
    int lineNo_ = 0;
    bool failed_ = false;
    SettingsParseResult result_ = SettingsParseResult::Ok;
    SettingsError &error_;
};

// ---------------------------------------------------------------- the order of the file

// Every line after the first three, in file order; the writer and the
// reader walk the same list, so they cannot disagree.
template <class IO, class R> void WalkBody(IO &io, R &r)
{
    io.Empty();
    // Window places.
    io.Label("velmarleft");
    io.Single(r.VelmarLeft, -1e6, 1e6);
    io.Label("velmartop");
    io.Single(r.VelmarTop, -1e6, 1e6);
    io.Label("velmarwidth");
    io.Single(r.VelmarWidth, 0, 1e6);
    io.Label("velmarheight");
    io.Single(r.VelmarHeight, 0, 1e6);
    io.Label("form2left");
    io.Single(r.Form2Left, -1e6, 1e6);
    io.Label("form2top");
    io.Single(r.Form2Top, -1e6, 1e6);
    // Clock, trigger bytes, thresholds.
    io.Label("clock source");
    io.Clock(r.ClockSource);
    io.Label("TrigCh");
    io.Int(r.TrigCh, 0, 255);
    io.Label("TrigSlop(chlogic)");
    io.Int(r.TrigSlop, 0, 1);
    for (int i = 0; i < 8; ++i) {
        io.Label(kTrigWdLabels[i]);
        io.Int(r.TrigWd[i], 0, 255);
    }
    // All twelve lines carry the same label, so only their position tells the entries apart.
    for (int i = 0; i < 12; ++i) {
        io.Label("v_tshd");
        io.Int(r.ThresholdPos[i], 0, 255);
    }
    io.Empty();
    // Capture mode, rate and depth.
    io.Label("Capture");
    io.Int(r.CaptureMode, 0, 2);
    io.Label("Depth");
    io.Int(r.Depth, 0, 3);
    io.Label("Rate");
    io.Int(r.Rate, 0, 26);
    io.Label("Rate0");
    io.Int(r.Rate0, -1, 25);
    io.Label("Rate1");
    io.Int(r.Rate1, -1, 26);
    io.Label("ABuflen");
    io.Int(r.DepthPos, 0, 2);
    // Views 0 to 3.
    for (auto &view : r.Views) {
        io.Label("object");
        io.Int(view.ZoomAnchor, 0, 4);
        io.Label("Zoom");
        io.Int(view.ViewZoom, 0, 12);
        io.Label("Adjaddr");
        io.Int(view.Adjaddr, 0, kLastSamplePosition);
        io.Label("MAdjaddr");
        io.Int(view.MAdjaddr, kLongMin, kLongMax);
        // The seven positions have three kinds of limits: entries 0 to 3 are sample positions, 4
        // and 5 take the full 32-bit range, and 6 is a row from 0 to 167.
        for (int k = 0; k < 7; ++k) {
            io.Label(kPositionLabels[k]);
            if (k < 4)
                io.Int(view.ViewPos[k], 0, kLastSamplePosition);
            else if (k < 6)
                io.Int(view.ViewPos[k], kLongMin, kLongMax);   // raised to 3 when applied
            else
                io.Int(view.ViewPos[k], 0, kSettingsRows - 1);
        }
        for (int row = 0; row < kSettingsRows; ++row) {
            io.Label("Ch_D", row);
            io.Text(view.TrackName[row]);
        }
    }
    io.Empty();
    // Colours.
    for (int i = 0; i < 48; ++i) {
        io.Label("User color ", i);
        io.Colour(r.UserColor[i]);
    }
    // The last two saved colours are left out because their labels are spelled with brackets,
    // "Scolor(541)" instead of "Scolor 541"; they follow on their own below.
    for (int i = 0; i < kSavedColorCount - 2; ++i) {
        io.Label("Scolor ", kSavedColors[i]);
        io.Colour(r.Scolor[i]);
    }
    io.Label("Scolor(541)");
    io.Colour(r.Scolor[kSavedColorCount - 2]);
    io.Label("Scolor(542)");
    io.Colour(r.Scolor[kSavedColorCount - 1]);
    io.Empty();
    // This label has no blank before the number, unlike "Trans 36" and the others, so entry 0
    // cannot join the loop.
    io.Label("Trans32");
    io.Int(r.Trans[0], 0, 255);
    for (int i = 1; i < kSavedTransCount; ++i) {
        io.Label("Trans ", kSavedTrans[i]);
        io.Int(r.Trans[i], 0, 255);
    }
    io.Empty();
    for (auto &word : r.TriggerWords) {
        io.Label("Trigger word0");
        io.Text(word);
    }
    // After a failure the remaining calls would do nothing; leaving here only saves the work of
    // walking them.
    if (io.failed())
        return;
    // Menu check marks.
    io.Label("tool bar");
    io.Bool(r.ToolBar);
    io.Label("status bar");
    io.Bool(r.StatusBar);
    io.Label("time");
    io.Bool(r.DisplayTime);
    io.Label("sample");
    io.Bool(r.DisplaySample);
    io.Label("fre");
    io.Bool(r.DisplayFrequency);
    io.Label("mnuInternal");
    io.Bool(r.Internal);
    io.Label("mnurising");
    io.Bool(r.Rising[0]);
    io.Label("mnurising");
    io.Bool(r.Rising[1]);
    io.Label("data2timing");
    io.Bool(r.Data2Timing);
    io.Label("data2timingbyauto");
    io.Bool(r.Data2TimingByAuto);
    for (auto &shown : r.ViewShown) {
        io.Label("munTiming");
        io.ShownText(shown);
    }
    io.Label("timingpersistence");
    io.Bool(r.TimingPersistence);
    io.Label("refreshscreen");
    io.Bool(r.RefreshScreen);
    // Pods and trigger.
    for (auto &mode : r.PodMode) {
        io.Label("podmode");
        io.Int(mode, 0, 1);
    }
    for (auto &step : r.TriggerSequence) {
        io.Label("trigseq");
        io.Int(step, 0, 16);
    }
    io.Label("tricount");
    io.Int(r.TriggerCount, 1, 255);
    io.Label("ptrigcountermode");
    io.Int(r.TriggerQualifier, 0, 3);
    // Groups and state columns.
    io.Label("state");
    // One label covers all 30 groups. Each takes 35 lines (name, base, top bit, 32 channels), so a
    // line lost in here shows only when a text lands where a number is due, or a number falls
    // outside its limits.
    for (auto &group : r.Groups) {
        io.Text(group.Name);
        io.Int(group.Base, 0, 7);
        io.Int(group.TopBit, 0, 23);
        for (auto &channel : group.Channel)
            io.Int(channel, 0, 159);
    }
    for (int v = 0; v < kSettingsViews; ++v)
        for (int c = 0; c < 16; ++c) {
            io.Int(r.StateColumnHidden[v][c], 0, 1);
            io.Int(r.StateColumnGroup[v][c], 0, 29);
        }
    io.Int(r.CurrentGroup, 0, 29);
    io.Int(r.CurrentMnemonicEntry, 0, 255);
    // Mnemonic tables.
    io.Label("statedis");
    io.Bool(r.StateView);
    // The largest part of the file: 256 entries of 4 tables with 34 lines each, 34,816 lines in
    // all. The failure test ends the loop soon after a bad line.
    for (int e = 0; e < 256 && !io.failed(); ++e)
        for (int t = 0; t < 4; ++t) {
            auto &entry = r.Mnemonics[e][t];
            io.Text(entry.Condition);
            io.Text(entry.Text);
            for (auto &bit : entry.ConditionBits)
                io.Int(bit, 0, 255);
            // The characters lie in one flat array, 8 to a table and 32 to an entry. The last
            // index, 32 * 255 + 8 * 3 + 7 = 8191, just fills MnemonicChars.
            for (int k = 0; k < 8; ++k)
                io.Int(r.MnemonicChars[32 * e + 8 * t + k], 0, 255);
        }
    // Trigger-word group edit.
    io.Label("pPatternMode");
    io.Int(r.PatternOutputMode, 0, 2);
    io.Label("triggroup");
    io.Int(r.GroupEditWord, 0, 15);
    // The slot is the outer loop, so the file holds slot 0 of all 16 words before slot 1 of any,
    // each number followed by its text.
    for (int s = 0; s < 4; ++s)
        for (int w = 0; w < 16; ++w) {
            io.Int(r.WordGroupSlot[s][w], 0, 29);
            io.Text(r.WordGroupValue[s][w]);
        }
    for (auto &radix : r.WordGroupRadix)
        io.Int(radix, 0, 1);
    // Search dialog, channel names.
    io.Label("searchgroup");
    for (int k = 0; k < 4; ++k) {
        io.Text(r.SearchWord[k]);
        io.Int(r.SearchGroup[k], 0, 29);
        io.Text(r.SearchGroupValue[k]);
    }
    io.Int(r.SearchRadix, 0, 1);
    for (auto &name : r.ChannelName)
        io.Text(name);
    io.Int(r.CurrentViewEdit, 0, 9);
    // Display rows of all ten views.
    for (int row = 0; row < kSettingsRows && !io.failed(); ++row)
        for (int v = 0; v < kSettingsTrackViews; ++v) {
            io.Int(r.TrackSource[v][row], 0, 189);
            io.Int(r.TrackHidden[v][row], 0, 1);
            io.Int(r.TrackHeight[v][row], 0, 5);
        }
    io.Spare();
}

} // namespace

// Turns a place in the file into a table index, for example 54 into 423; -1 marks an i outside the
// list and must not be used as an index.
int SavedColorIndex(int i) { return i >= 0 && i < kSavedColorCount ? kSavedColors[i] : -1; }
int SavedTransIndex(int i) { return i >= 0 && i < kSavedTransCount ? kSavedTrans[i] : -1; }

// Produces the whole file in memory without touching the disk; the const record makes WalkBody
// take its fields as read-only.
std::string FormatSettings(const SettingsRecord &record)
{
    Writer w;
    w.Header(record);
    WalkBody(w, record);
    return w.take();
}

// Reads no further than the third line, so damage later in the file goes unnoticed here and the
// other fields of the record keep their values.
SettingsParseResult ParseSettingsHeader(std::string_view bytes, SettingsRecord &record, SettingsError &error)
{
    error = {};
    Reader reader(bytes, error);
    reader.Header(record);
    return reader.result();
}

SettingsParseResult ParseSettings(std::string_view bytes, SettingsRecord &record, SettingsError &error)
{
    // Cleared first, so that a line and reason left from an earlier call cannot pass for this
    // one's.
    error = {};
    Reader reader(bytes, error);
    reader.Header(record);
    // When the header fails, the body is skipped and the header's result is returned.
    if (!reader.failed())
        WalkBody(reader, record);
    return reader.result();
}

// ---------------------------------------------------------------- files

SettingsReadResult ReadSettingsBytes(const std::string &path, std::string &bytes, std::string &error)
{
    bytes.clear();
    struct stat st {};
    // An empty path, any failure of stat, and a folder or device all count as Missing, and error
    // is not set for them.
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return SettingsReadResult::Missing;
    if (static_cast<unsigned long long>(st.st_size) > kSettingsMaxBytes) {
        error = "the file is too large";
        return SettingsReadResult::Failed;
    }
    // Opened without blocking and checked again on the open file, so a file
    // swapped for a FIFO after the check cannot hang the read.
    const int fd = qsys::OpenRegularFileForReading(path, nullptr, &error);
    if (fd < 0)
        return SettingsReadResult::Failed;
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    for (;;) {
        // A full buffer must grow before the next read, because a read of zero bytes returns 0 and
        // would look like the end of the file. Growth stops one byte past the limit; that extra
        // byte tells a file of exactly kSettingsMaxBytes, which is accepted, from a larger one.
        if (got == bytes.size()) {
            // The file may have grown since it was measured.
            if (bytes.size() >= kSettingsMaxBytes + 1)
                break;
            bytes.resize(std::min<std::size_t>(kSettingsMaxBytes + 1, bytes.size() + 65536));
        }
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            // A signal interrupted the read before any data came; it is simply tried again.
            if (errno == EINTR)
                continue;
            // Taken before the file is closed, since close may change errno.
            error = std::strerror(errno);
            ::close(fd);
            bytes.clear();
            return SettingsReadResult::Failed;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // The buffer is usually larger than what was read; without this cut the text would end in zero
    // bytes.
    bytes.resize(got);
    if (got > kSettingsMaxBytes) {
        bytes.clear();
        error = "the file is too large";
        return SettingsReadResult::Failed;
    }
    return SettingsReadResult::Ok;
}

bool WriteSettingsBytes(const std::string &path, std::string_view bytes, std::string &error)
{
    // Through a temporary file flushed to disk before the rename: a failed
    // save or a power loss keeps the previous file.
    qsys::AtomicFileWriter file;
    // The steps stop at the first that fails, so the error is that step's. Nothing replaces the
    // file at path until Commit, which must therefore come last.
    if (!file.Open(path) || !file.Write(bytes.data(), bytes.size()) || !file.Commit()) {
        error = file.error();
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- text conversion

std::string Windows1252ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + 8);
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        // Three ranges: below 0x80 the byte is copied, 0x80 to 0x9F goes through kHigh, and from
        // 0xA0 up the byte is its own character number.
        if (b < 0x80)
            out.push_back(ch);
        else
            AppendUtf8(out, b < 0xA0 ? kHigh[b - 0x80] : b);
    }
    return out;
}

std::string Utf8ToWindows1252(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        // Number of continuation bytes the lead byte calls for. A stray continuation byte and the
        // leads C0 and C1, which could only start overlong forms, give -1; F5 and above fall into
        // the 2 branch and are corrected on the next line.
        int extra = b >= 0xF0 && b <= 0xF4 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 && b <= 0xDF ? 1 : -1;
        if (b >= 0xF5)
            extra = -1;
        uint32_t c = extra == 1 ? b & 0x1F : extra == 2 ? b & 0x0F : b & 0x07;
        // The last continuation byte must lie within the text, so a sequence cut off at the end is
        // broken and nothing is read beyond it.
        bool ok = extra > 0 && i + static_cast<std::size_t>(extra) < text.size();
        if (ok) {
            for (int k = 1; k <= extra; ++k) {
                const auto cont = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
                if ((cont & 0xC0) != 0x80) {
                    ok = false;
                    break;
                }
                c = (c << 6) | (cont & 0x3F);
            }
        }
        // Overlong forms and surrogates are broken sequences too.
        if (ok && ((extra == 2 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))) || (extra == 3 && c < 0x10000)))
            ok = false;
        // Only one byte is skipped, so decoding resumes at the very next one and a valid character
        // after a broken sequence is kept. E2 82 at the end of a text gives two question marks,
        // whereas an intact character outside Windows-1252 gives one.
        if (!ok) {
            out.push_back('?');
            ++i;
            continue;
        }
        out.push_back(ByteOfCharacter(c));
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

} // namespace quintar
