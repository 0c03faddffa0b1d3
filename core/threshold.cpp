#include "core/threshold.h"

#include "app/velmar.h"
#include "core/forms.h"
#include "core/numtext.h"
#include "core/state.h"
#include "dialogs/form2.h"

namespace quintar {

double VoltScale = 0;
double ThresholdOffset = 0;
int32_t VoltDivisor = 0;

namespace {
constexpr double kOutputStep = 15100000.0 / 255.0 * 2.45 / 3.1;
}

std::string ThresholdVoltageText(int position, double zero, double scale)
{
    const bool negative = position > zero;
    const double m = (negative ? position - zero : zero - position) * scale / 1000.0;
    const std::string magnitude = m < 999.9 ? Format(m, "###.##") + "mV" : Format(m / 1000.0, "###.##") + "V";
    return negative ? "-" + magnitude : magnitude;
}

void InitThresholdScroll() { DefaultForm<Form2>().VScroll2[0].setValue(ThresholdPos[0]); }

void ShowThresholdVoltage(int g)
{
    Form2 &params = DefaultForm<Form2>();
    Velmar &main = DefaultForm<Velmar>();
    tk::ScrollBar &bar = params.VScroll2[g];
    // The board mode dialog's level bar g takes the same range once that
    // dialog exists.
    if (PodMode[2 * g] == 0) {
        ThresholdOffset = 136;
        VoltScale = kOutputStep;
        bar.setMax(104);
        bar.setMin(39);
    } else {
        VoltScale = 50000;
        ThresholdOffset = 128;
        bar.setMax(255);
        bar.setMin(0);
    }
    if (PodMode[0] == 0) {
        main.VScroll1->setMax(104);
        main.VScroll1->setMin(39);
    } else {
        main.VScroll1->setMax(255);
        main.VScroll1->setMin(0);
    }
    VoltDivisor = 1000;
    const std::string text = ThresholdVoltageText(params.VScroll2[g].Value(), ThresholdOffset, VoltScale);
    params.Label1[g].setCaption(text);
    if (g == 0)
        main.Text1->setText(text);
}

void SetVoltageScale(int channel)
{
    static const double kFactor[17] = {1,    2,    5,    10,    20,    50,    100,    200,   500,
                                       1000, 2000, 5000, 10000, 20000, 50000, 100000, 200000};
    if (channel >= 0 && channel <= 50 && VoltCode[channel] <= 16)
        VoltScale = 400 * kFactor[VoltCode[channel]];
    if (channel >= 36 && channel <= 39)
        VoltScale = 50000;
}

} // namespace quintar
