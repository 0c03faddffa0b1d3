// Default instances of the program's forms.
//
// As in the design, a form is referred to by its class: DefaultForm<F>() gives the
// one instance, creating it at the first reference without showing it.
// UnloadForm<F>() unloads it (its QueryUnload/Unload handlers run); the next
// reference builds it afresh from its design (tk::AutoForm).
#pragma once

#include "toolkit/form.h"

namespace quintar {

namespace detail {
template <class F> tk::AutoForm<F> &FormHolder()
{
    // Never destroyed: the windows live until the process ends, after the
    // application object they belong to.
    static auto *holder = new tk::AutoForm<F>;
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

} // namespace quintar
