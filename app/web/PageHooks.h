#pragma once
// What the page and the game say to each other: the session's address for the page's
// hooks (window.grabdash in grabdash.html), errors shown on the page, and the folders the
// page prepares before the game starts.
#include <string>

namespace app {

class WebSession;

inline constexpr const char* kPageDataDir = "/data";        // IndexedDB-backed
inline constexpr const char* kPageContentDir = "/content";  // the packed content file
inline constexpr const char* kDemoDataDir = "/tmp/demo";    // memory only, gone with the page

void announceSession(WebSession* session);
void showPageError(const std::string& text);

}  // namespace app

// Called from the page's JavaScript with the announced session.
extern "C" {
// JSON text in memory of malloc; the caller frees it.
char* grabdash_state(app::WebSession* session, int objects);
// Centre of a UI object's rectangle, JSON [x, y] in screen pixels (y up); freed likewise.
char* grabdash_centre(app::WebSession* session, const char* name);
void grabdash_flush(app::WebSession* session);
// Another tab holds the store (a Web Lock): this one plays without saving.
void grabdash_stop_saving(app::WebSession* session);
void grabdash_set_paused(app::WebSession* session, int paused);
// 1 when the back button was taken by the game (a panel closed, or a screen that is
// not left that way); 0 when the page may go back.
int grabdash_back(app::WebSession* session);
}
