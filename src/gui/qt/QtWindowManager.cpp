// The window manager that runs the desktop, by the name it announces on its
// check window (EWMH _NET_SUPPORTING_WM_CHECK). Some managers ignore parts
// of the standard hints, and the forms' title bars depend on which one runs.
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "gui/qt/QtSupport.h"

namespace gui::qt {

namespace {

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeDeleter>;

std::optional<std::string>& Pretended() {
  static std::optional<std::string> name;
  return name;
}

// Errors come back with the reply here rather than as events, which Qt
// would report.
template <class T>
Reply<T> Checked(T* reply, xcb_generic_error_t* error) {
  std::free(error);
  return Reply<T>(reply);
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  xcb_generic_error_t* error = nullptr;
  const auto cookie = xcb_intern_atom(c, 1, static_cast<std::uint16_t>(std::strlen(name)), name);
  const auto reply = Checked(xcb_intern_atom_reply(c, cookie, &error), error);
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

Reply<xcb_get_property_reply_t> Property(xcb_connection_t* c, xcb_window_t window,
                                         xcb_atom_t property, xcb_atom_t type) {
  if (property == XCB_ATOM_NONE || type == XCB_ATOM_NONE) return nullptr;
  xcb_generic_error_t* error = nullptr;
  const auto cookie = xcb_get_property(c, 0, window, property, type, 0, 256);
  auto reply = Checked(xcb_get_property_reply(c, cookie, &error), error);
  return reply && reply->type == type ? std::move(reply) : nullptr;
}

xcb_window_t WindowProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property) {
  const auto reply = Property(c, window, property, XCB_ATOM_WINDOW);
  if (!reply || xcb_get_property_value_length(reply.get()) < 4) return XCB_WINDOW_NONE;
  return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

// A manager that died leaves a stale id on the root; a live one's check
// window names itself.
xcb_window_t CheckWindow(xcb_connection_t* c, xcb_window_t root) {
  const xcb_atom_t check = Atom(c, "_NET_SUPPORTING_WM_CHECK");
  const xcb_window_t named = WindowProperty(c, root, check);
  if (named == XCB_WINDOW_NONE || WindowProperty(c, named, check) != named) return XCB_WINDOW_NONE;
  return named;
}

std::string AnnouncedName() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* c = x11 ? x11->connection() : nullptr;
  if (!c) return {};
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  if (!screen) return {};
  const xcb_window_t check = CheckWindow(c, screen->root);
  if (check == XCB_WINDOW_NONE) return {};
  const auto reply = Property(c, check, Atom(c, "_NET_WM_NAME"), Atom(c, "UTF8_STRING"));
  if (!reply) return {};
  const auto* text = static_cast<const char*>(xcb_get_property_value(reply.get()));
  return std::string(text, static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

}  // namespace

std::string WindowManagerName() { return Pretended() ? *Pretended() : AnnouncedName(); }

void PretendWindowManagerName(std::optional<std::string> name) { Pretended() = std::move(name); }

}  // namespace gui::qt
