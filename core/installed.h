// One installed implementation of an interface the program fills in at start
// (a common dialog, say) and tests replace: none until installed.
#pragma once

namespace quintar {

template <class T> class Installed {
public:
    // Installs `chooser` (nullptr: none) and returns the one it replaces.
    static T *Set(T *chooser)
    {
        T *previous = slot();
        slot() = chooser;
        return previous;
    }
    static T *Get() { return slot(); }

private:
    static T *&slot()
    {
        static T *installed = nullptr;
        return installed;
    }
};

} // namespace quintar
