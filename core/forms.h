// Default instances of the program's forms.
//
// As in the design, a form is referred to by its class: DefaultForm<F>() gives the
// one instance, creating it at the first reference without showing it.
// UnloadForm<F>() unloads it (its QueryUnload/Unload handlers run); the next
// reference builds it afresh from its design (tk::AutoForm).
#pragma once

#include "toolkit/form.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace quintar {

namespace detail {
// The holder of every form class referred to so far.
struct HolderEntry {
    std::function<tk::Form *()> instance;
    std::function<void()> destroy;
};
inline std::vector<HolderEntry> &FormHolders()
{
    static auto *holders = new std::vector<HolderEntry>;
    return *holders;
}

template <class F> tk::AutoForm<F> &FormHolder()
{
    // Never destroyed: the windows live until the process ends, after the
    // application object they belong to.
    static auto *holder = [] {
        auto *h = new tk::AutoForm<F>;
        FormHolders().push_back({[h]() -> tk::Form * { return h->instance(); }, [h] { h->destroy(); }});
        return h;
    }();
    return *holder;
}
} // namespace detail

template <class F> F &DefaultForm() { return detail::FormHolder<F>().get(); }

// The instance when it exists and was not unloaded, else nullptr.
template <class F> F *LoadedForm() { return detail::FormHolder<F>().peek(); }

// Unloads the form when it exists; false when one of its handlers cancelled.
template <class F> bool UnloadForm()
{
    F *f = LoadedForm<F>();
    return f ? tk::Unload(*f) : true;
}

// Deletes every default instance without running its handlers, MDI children
// before the windows they live in (tests: each starts without windows).
inline void DestroyDefaultForms()
{
    std::vector<detail::HolderEntry> &holders = detail::FormHolders();
    for (bool children : {true, false})
        for (std::size_t i = 0; i < holders.size(); ++i) {
            tk::Form *f = holders[i].instance();
            if (f && f->IsMdiChild() == children)
                holders[i].destroy();
        }
}

} // namespace quintar
