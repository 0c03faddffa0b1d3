// Control arrays: controls sharing one set of handlers that receive the
// element's index, as the design's Text1(0 to 47) or menutime(0 to 3).
//
//   tk::ControlArray<tk::TextBox> Text1;
//   for (int i = 0; i < 48; ++i) Text1.Load(i, *this);   // constructor args
//   Text1.Change = [this](int index) { Text1_Change(index); };
//   Text1[5].setText("B1 Ch5");
//
// Handlers are looked up when the event runs, so they may be set before or
// after the elements are loaded.
#pragma once

#include "toolkit/base.h"

#include <map>
#include <memory>
#include <stdexcept>

namespace tk {

template <class T>
class ControlArray {
public:
    ControlArray() = default;
    ControlArray(const ControlArray&) = delete;
    ControlArray& operator=(const ControlArray&) = delete;

    // Creates element `index` (replacing none: loading an index twice
    // throws) with T's constructor arguments.
    template <class... A>
    T& Load(int index, A&&... args) {
        if (items_.count(index) != 0) throw std::logic_error("control array element already loaded");
        auto item = std::make_unique<T>(std::forward<A>(args)...);
        wire(*item, index);
        T& ref = *item;
        items_.emplace(index, std::move(item));
        return ref;
    }
    void Unload(int index) { items_.erase(index); }

    // Element access; an index that is not loaded throws std::out_of_range.
    T& operator[](int index) { return *items_.at(index); }
    const T& operator[](int index) const { return *items_.at(index); }
    T& operator()(int index) { return *items_.at(index); }
    bool Exists(int index) const { return items_.count(index) != 0; }
    int Count() const { return static_cast<int>(items_.size()); }
    int LBound() const { return items_.empty() ? 0 : items_.begin()->first; }
    int UBound() const { return items_.empty() ? -1 : items_.rbegin()->first; }

    template <class F>
    void forEach(F&& f) {
        for (auto& [i, item] : items_) f(i, *item);
    }

    std::function<void(int index)> Click, DblClick, Change, Scroll, TimerEvent;
    std::function<void(int index, int button, int shift, float x, float y)> MouseDown, MouseMove, MouseUp;
    std::function<void(int index, int& keyAscii)> KeyPress;
    std::function<void(int index, int& keyCode, int shift)> KeyDown, KeyUp;

private:
    void wire(T& c, int index) {
        if constexpr (requires { c.Click; }) c.Click = [this, index] { Fire(Click, index); };
        if constexpr (requires { c.DblClick; }) c.DblClick = [this, index] { Fire(DblClick, index); };
        if constexpr (requires { c.Change; }) c.Change = [this, index] { Fire(Change, index); };
        if constexpr (requires { c.Scroll; }) c.Scroll = [this, index] { Fire(Scroll, index); };
        if constexpr (requires { c.TimerEvent; }) c.TimerEvent = [this, index] { Fire(TimerEvent, index); };
        if constexpr (requires { c.MouseDown; }) {
            c.MouseDown = [this, index](int b, int s, float x, float y) { Fire(MouseDown, index, b, s, x, y); };
            c.MouseMove = [this, index](int b, int s, float x, float y) { Fire(MouseMove, index, b, s, x, y); };
            c.MouseUp = [this, index](int b, int s, float x, float y) { Fire(MouseUp, index, b, s, x, y); };
        }
        if constexpr (requires { c.KeyPress; }) c.KeyPress = [this, index](int& k) { Fire(KeyPress, index, k); };
        if constexpr (requires { c.KeyDown; }) {
            c.KeyDown = [this, index](int& k, int s) { Fire(KeyDown, index, k, s); };
            c.KeyUp = [this, index](int& k, int s) { Fire(KeyUp, index, k, s); };
        }
    }

    std::map<int, std::unique_ptr<T>> items_;
};

}  // namespace tk
