#pragma once
// The switches answered without the toolkit's display or the engine: the
// usage text ("-h", "--help") and the version ("--version"), told from the
// arguments alone, before anything is parsed. Free of wxWidgets, so that
// "mgx" tells them before loading any library.

namespace mgx {

enum class QuickAnswer { None, Usage, Version };

namespace detail {

template <class Char>
bool isArgument(const Char* arg, const char* ascii)
{
    for (; *ascii; ++arg, ++ascii) {
        if (*arg != static_cast<Char>(*ascii))
            return false;
    }
    return *arg == 0;
}

} // namespace detail

// For the process's own arguments (char) and the toolkit's (wxChar).
template <class Char>
QuickAnswer quickAnswerOf(int argc, const Char* const* argv)
{
    QuickAnswer answer = QuickAnswer::None;
    for (int i = 1; i < argc; ++i) {
        if (detail::isArgument(argv[i], "--"))
            break; // what follows is parameters
        if (detail::isArgument(argv[i], "-h") || detail::isArgument(argv[i], "--help"))
            return QuickAnswer::Usage; // the usage text says more than the version
        if (detail::isArgument(argv[i], "--version"))
            answer = QuickAnswer::Version;
    }
    return answer;
}

} // namespace mgx
