#pragma once

#include <cstddef>

// What the web process's script-message extension and the web views say to each other. The engine's
// own script messages do not tell which frame posted them, so the extension gives each frame the
// page-side API and hands every post over with its sender.
//
// The extension's initialization data is the handler names, of type namesType; the page finds
// window.webkit.messageHandlers.NAME.postMessage(body) under each. Each post reaches the web view as
// one user message named postName whose parameters, of type postType, are: the handler's name, the
// body as JSON text, whether the posting frame is its page's main frame, and the address of the
// frame's document at that moment ("" when it has none). A body longer than longestBody goes as
// null: the application never reads one, and any frame of any site may post without end.
namespace desktop::scriptmessages {

inline constexpr const char* moduleFileName = "libkestrova-script-messages.so";
inline constexpr const char* namesType = "as";
inline constexpr const char* postName = "kestrova.script-message";
inline constexpr const char* postType = "(ssbs)";
inline constexpr std::size_t longestBody = 64 * 1024;

}  // namespace desktop::scriptmessages
