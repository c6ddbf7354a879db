#pragma once
// The program's test seams, in one registry. A seam is a replaceable piece
// the program reaches through a slot: a presenter that shows a box, a dialog
// a test scripts, a fault a test injects. An empty slot means the program's
// own behaviour; a test installs a replacement and gets the previous one
// back, and ResetSeams() empties every slot at once, so that each test
// starts from the program as it runs.
//
// The registry lives in the program's base layer because every layer above
// it has seams of its own (the error box here, the questions of the engine
// bridge, the dialogs of each subsystem). A slot joins the registry when it
// is built; slots are meant to be function-local statics or globals that
// live for the whole process.

#include <functional>
#include <utility>

namespace tavix {

// Every slot built so far goes back to empty (the program's own behaviour).
void ResetSeams();

namespace seams {
// Adds a slot's reset to the registry.
void Register(std::function<void()> reset);
}  // namespace seams

template <typename F>
class Seam {
public:
    Seam()
    {
        seams::Register([this] { f_ = F{}; });
    }
    Seam(const Seam&) = delete;
    Seam& operator=(const Seam&) = delete;

    // Installs f (an empty f restores the program's own); returns the previous one.
    F install(F f)
    {
        F old = std::move(f_);
        f_ = std::move(f);
        return old;
    }
    // The replacement, or an empty F when none is installed.
    const F& get() const { return f_; }
    explicit operator bool() const { return static_cast<bool>(f_); }

private:
    F f_{};
};

// For a seam that holds an object behind an interface (a dialog a test
// scripts in place of the real one): the object installed, else the
// program's own, one Own built at its first use.
template <typename Own, typename I>
I& InstalledOrOwn(const Seam<I*>& seam)
{
    static Own own;
    return seam ? *seam.get() : own;
}

}  // namespace tavix
