// Linked into every test program. Qt, fontconfig and the other system
// libraries keep some allocations for the life of the process; their leaks
// are not ours. Leaks of our own code are still reported.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libfreetype.so\n"
           "leak:libQt6Core.so\n"
           "leak:libQt6Gui.so\n"
           "leak:libQt6Widgets.so\n"
           "leak:libQt6PrintSupport.so\n"
           "leak:libglib-2.0.so\n"
           "leak:libdbus-1.so\n";
}
