// A host that puts widget states together in one window with ui::Dialog: a list of servers (a
// name and a description column, type-to-jump), a user name field and OK / Cancel buttons, Tab
// passing the focus among them. The line under the list tells where the server is (a change
// callback); F1 shows help there (the host's key hook, which sees every key first).
//
//   ./connect                                            on the PC's own keyboard or a terminal
//   PCTEXT_DISPLAY=emulated PCTEXT_KEYS='bo{Tab}ada{Enter}' ./connect    prints "ada@boston"
//
// Exit status: 0 connected (the choice on standard output), 1 cancelled.
#include <iostream>
#include <string>
#include <vector>

#include "pctext/display.hpp"
#include "pctext/ui.hpp"

namespace {

using namespace pctext;

struct Server {
    const char* name;
    const char* where;
};
const Server servers[] = {{"amsterdam", "eu-west, 12 ms"},  {"berlin", "eu-central, 18 ms"},
                          {"boston", "us-east, 95 ms"},     {"bordeaux", "eu-west, 25 ms"},
                          {"sydney", "ap-south, 310 ms"},   {"tokyo", "ap-north, 240 ms"},
                          {"toronto", "ca-central, 101 ms"}};

// The user and the server chosen; nullopt when cancelled.
std::optional<std::string> ask() {
    std::vector<ui::MenuItem> items;
    for (const Server& s : servers) items.push_back({s.name, 0, s.where});

    const ui::Window w({.rect = ui::centred(17, 50),
                        .colour = ui::theme().window.colour,
                        .title = "Connect",
                        .help = "Tab next  F1 help  Esc cancel"});
    const auto say = [&](const std::string& text) {
        w.clearRow(10);
        w.put(10, 3, text);
    };
    ui::Look inside = ui::theme().window;
    inside.frame = ui::Frame::Single;
    inside.shadow = false;
    // Rows 2-9 of the window: the list in a frame of its own, six names at a time.
    ui::ListState list(ui::Menu{
        .items = items,
        .rows = 6,
        .top = w.inner().top + 1,
        .left = w.inner().left + 2,
        .look = inside,
        .letters = ui::Letters::Jump,
        .onMove = [&](std::size_t i) { say(std::string("Servers in ") + servers[i].where); }});
    w.put(12, 3, "User:");
    ui::LineEdit user({.row = w.inner().top + 11, .column = w.inner().left + 9, .width = 20});
    ui::ButtonRow buttons{.labels = {"OK", "Cancel"}};

    ui::Dialog dialog;
    dialog.add(list).add(user).add(buttons, w, w.rows(), ui::theme().window);
    dialog.onKey = [&](ui::Key key) {
        if (key != ui::Key::F1) return ui::Outcome::ignored();
        say("Type a name's first letters to find it");
        return ui::Outcome::taken();
    };
    say(std::string("Servers in ") + servers[0].where);
    for (;;) {
        const ui::Outcome end = dialog.run();
        const bool ok = end == ui::Outcome::accepted() || end == ui::Outcome::pressed(0);
        if (!ok) return std::nullopt;
        if (!user.text().empty()) break;
        say("A user name, please");
        dialog.focus(1);
    }
    return user.text() + "@" + servers[list.selected()].name;
}

} // namespace

int main() {
    const std::optional<std::string> chosen = ask(); // its windows closed
    display::release();                              // the terminal given back before writing
    if (!chosen) return 1;
    std::cout << *chosen << "\n";
    return 0;
}
