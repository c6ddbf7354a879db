#pragma once
// The progress indicator the removal of inner sides drives, and the lookup of
// its text. The model editor hands in the engine's indicator on its window and
// the message lookup of the shell; tests hand in nothing or a recorder.

#include <QString>

#include <functional>

namespace tavix::Georut {

class ProgressIndicator {
public:
    virtual ~ProgressIndicator() = default;
    virtual void create(const QString& text) = 0;  // shows the indicator with its text
    virtual void setRange(int low, int high) = 0;
    virtual void step() = 0;     // advances by one
    virtual void destroy() = 0;  // removes it
};

// Text of a message number (the shell's message lookup).
using MessageLookup = std::function<QString(int number)>;

// Message shown on the indicator while the outline is computed.
inline constexpr int MessageOutlineProgress = 219;

}  // namespace tavix::Georut
