/*
 * Keeps the open documents in a map from handle to document and window, and tracks which one is
 * active. Messages leave through notify, which counts nested handler calls; deleteDocument reads
 * that count to decide whether a document dies at once or waits in graveyard_. text uses the same
 * route to ask the handler for a string and falls back on the built-in table.
 */
#include "platform/cad/Engine.h"

#include "platform/cad/EngineTexts.h"

namespace cad {

Engine& Engine::instance()
{
    static Engine e;
    return e;
}

int Engine::newDocument(EngineWindow* window)
{
    // Handles start at 1 and are not reused, even after reset, so active_ == 0 can stand for no
    // active document.
    const int h = nextHandle_++;
    docs_[h] = Doc{std::make_unique<Document>(), window};
    active_ = h;
    walk = {};
    if (frontend_)
        frontend_->documentCreated(h, window);
    return h;
}

Document* Engine::document(int handle)
{
    auto it = docs_.find(handle);
    return it == docs_.end() ? nullptr : it->second.doc.get();
}

bool Engine::setActive(int handle)
{
    if (!docs_.count(handle))
        return false;
    // Activating the document that is already active keeps a page walk in progress.
    if (active_ != handle)
        walk = {};
    active_ = handle;
    if (frontend_)
        frontend_->activeDocumentChanged(handle);
    return true;
}

bool Engine::deleteDocument(int handle)
{
    auto it = docs_.find(handle);
    if (it == docs_.end())
        return false;
    // Told before the erase, so the frontend can still look up the handle's document and window.
    if (frontend_)
        frontend_->documentDeleted(handle);
    // Deleted from inside a handler callback: the code that called the
    // handler may still hold the document, so it lives on until the
    // outermost callback has returned.
    std::unique_ptr<Document> doomed = std::move(it->second.doc);
    docs_.erase(it);
    if (depth_ > 0)
        graveyard_.push_back(std::move(doomed));
    if (active_ == handle) {
        active_ = 0;
        walk = {};
    }
    return true;
}

EngineWindow* Engine::windowOf(int handle) const
{
    auto it = docs_.find(handle);
    return it == docs_.end() ? nullptr : it->second.window;
}

std::vector<int> Engine::documents() const
{
    std::vector<int> out;
    for (const auto& [h, d] : docs_)
        out.push_back(h);
    return out;
}

int Engine::notify(int msg, int p1, int p2, double p3, double p4, const QString* p5)
{
    if (!handler_)
        return 0;
    // A copy: the handler may register another handler while it runs.
    const MsgHandler h = handler_;
    ++depth_;
    struct Guard {
        Engine& e;
        ~Guard()
        {
            // Runs after the handler's answer is taken, and also when it throws; a nested call
            // going from 2 to 1 frees nothing.
            if (--e.depth_ == 0)
                e.graveyard_.clear();
        }
    } guard{*this};
    return h(active_, msg, p1, p2, p3, p4, p5);
}

QString Engine::text(int id)
{
    if (handler_) {
        // The handler answers through setReply, so an outer reply is put back after this request.
        const QString saved = reply_;
        reply_.clear();
        const int answer = notify(msg::GetString, id);
        const QString got = reply_;
        reply_ = saved;
        // A message file without the text answers the number itself.
        if (answer == 1 && !got.isEmpty() && got != QString::number(id % 10000) && got != QString::number(id))
            return got;
    }
    return builtinText(id);
}

void Engine::reset()
{
    // documents() returns a copy of the handles, so erasing from docs_ does not disturb the loop.
    for (int h : documents())
        deleteDocument(h);
    active_ = 0;
    walk = {};
    polyline.clear();
    polylineOpen = false;
    indicator.reset();
    clipboard_.clear();
    handler_ = nullptr;
    lastFile = {};
}

}  // namespace cad
