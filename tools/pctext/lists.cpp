// pctext menu, checklist and radiolist: a text above a list (ui::Menu, ui::CheckList,
// ui::RadioList) in one box, for shell scripts.
#include <algorithm>
#include <cctype>
#include <cstdio>

#include "cli.hpp"
#include "dialog.hpp"
#include "pctext/ui.hpp"

namespace pctext::cli {

namespace {

// Picks the variant inside listMain: the help text, how many arguments make one item, whether
// marks are collected, how wide a row is and which ui list runs. A new value needs a branch at
// each of those places, because most of them treat whatever is not Menu or Check as a radio list.
enum class Kind { Menu, Check, Radio };

constexpr const char* menuHelp =
    "usage: pctext menu TEXT HEIGHT WIDTH MENU-HEIGHT [TAG ITEM]... [--default-item TAG]\n"
    "                   [--notags] [--noitem] [COMMON OPTIONS]\n"
    "Shows TEXT above a list of items and writes the chosen TAG. Up, Down, Home, End, PgUp\n"
    "and PgDn move the bar, a letter to the next tag that starts with it, Enter chooses.\n"
    "Tab goes round the list, OK and Cancel. MENU-HEIGHT rows show at a time (0: as many\n"
    "as fit); the list scrolls.\n"
    "Exit status: 0 chosen (OK), 1 Cancel, 255 Escape.\n"
    "examples:\n"
    "  choice=$(pctext menu 'Pick a colour' 0 0 0 r Red g Green b Blue)\n"
    "  pctext --title Fruit --menu Choose: 15 40 4 a Apple b Banana 3>&1 1>&2 2>&3\n";

constexpr const char* checklistHelp =
    "usage: pctext checklist TEXT HEIGHT WIDTH LIST-HEIGHT [TAG ITEM STATUS]...\n"
    "                        [--separate-output] [--default-item TAG] [COMMON OPTIONS]\n"
    "Shows TEXT above a list of items, each marked at the start when its STATUS is on.\n"
    "Space toggles the item under the bar; Enter writes the marked tags, one a line (in\n"
    "whiptail's form on one line, quoted, unless --separate-output). Tab goes round the\n"
    "list, OK and Cancel.\n"
    "Exit status: 0 accepted (OK), 1 Cancel, 255 Escape.\n"
    "examples:\n"
    "  pctext checklist 'Install:' 0 0 0 gcc 'C compiler' on gdb Debugger off\n";

constexpr const char* radiolistHelp =
    "usage: pctext radiolist TEXT HEIGHT WIDTH LIST-HEIGHT [TAG ITEM STATUS]...\n"
    "                        [--default-item TAG] [COMMON OPTIONS]\n"
    "Shows TEXT above a list of items of which one at most is marked (STATUS on).\n"
    "Space marks the item under the bar; Enter writes the marked tag. Tab goes round the\n"
    "list, OK and Cancel.\n"
    "Exit status: 0 accepted (OK), 1 Cancel, 255 Escape.\n"
    "examples:\n"
    "  size=$(pctext radiolist 'Size:' 0 0 0 s Small off m Medium on l Large off)\n";

// Lowercases the word first, so ON and Yes count too. Any other word, the empty one included,
// throws instead of meaning off, so a shifted argument list is reported rather than shown with
// wrong marks. The cast to unsigned char is needed because tolower is undefined for negative
// values.
bool statusOn(const std::string& command, const std::string& status) {
    std::string s;
    for (char c : status) s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (s == "on" || s == "1" || s == "yes") return true;
    if (s == "off" || s == "0" || s == "no") return false;
    throw UsageError(command + ": a STATUS is on or off, not '" + status + "'");
}

// whiptail's quoted list: "a" "b".
std::string quoted(const std::vector<std::string>& tags) {
    // The empty result marks the first tag, which gets no blank before it: a and b become "a" "b",
    // with one blank between them.
    std::string out;
    for (const std::string& t : tags) out += (out.empty() ? "\"" : " \"") + t + "\"";
    return out;
}

int listMain(Kind kind, const Arguments& args, Options& options) {
    const char* name = kind == Kind::Menu    ? "menu"
                       : kind == Kind::Check ? "checklist"
                                             : "radiolist";
    bool noTags = false, noItem = false;
    const char* usage = kind == Kind::Menu    ? menuHelp
                        : kind == Kind::Check ? checklistHelp
                                              : radiolistHelp;
    const Arguments positionals =
        parseArguments(name, args, options, usage,
                       {{"--notags", false, [&](const std::string&) { noTags = true; }},
                        {"--noitem", false, [&](const std::string&) { noItem = true; }}});
    const char* form = kind == Kind::Menu ? "TEXT HEIGHT WIDTH MENU-HEIGHT [TAG ITEM]..."
                                          : "TEXT HEIGHT WIDTH LIST-HEIGHT [TAG ITEM STATUS]...";
    BoxArguments box = boxArguments(name, positionals, 4, form);
    const int listHeight =
        countArgument(name, kind == Kind::Menu ? "MENU-HEIGHT" : "LIST-HEIGHT", box.rest.front());
    box.rest.erase(box.rest.begin());
    // --noitem, as whiptail reads it: a menu's arguments still come in TAG ITEM pairs (the
    // items unseen), a list's in TAG STATUS pairs.
    const std::size_t per = kind == Kind::Menu ? 2u : noItem ? 2u : 3u;
    if (box.rest.size() % per != 0)
        throw UsageError(std::string(name) + ": the items come in " +
                         (per == 1   ? "single tags"
                          : per == 2 ? "pairs"
                                     : "threes") +
                         " after the sizes (" + form + ")");
    std::vector<std::string> tags, items;
    std::vector<bool> marks;
    for (std::size_t i = 0; i < box.rest.size(); i += per) {
        tags.push_back(box.rest[i]); // as it came: the result is these bytes
        items.push_back(noItem ? std::string() : box.rest[i + 1]);
        if (kind != Kind::Menu) marks.push_back(statusOn(name, box.rest[i + per - 1]));
    }
    if (tags.empty()) throw UsageError(std::string(name) + ": no items to choose from");
    std::vector<ui::MenuItem> entries;
    for (std::size_t i = 0; i < tags.size(); ++i) {
        ui::MenuItem entry{.text = noTags ? items[i] : tags[i]};
        if (!noTags && !noItem) entry.description = items[i];
        const char first = entry.text.empty() ? '\0' : entry.text[0];
        if (std::isalnum(static_cast<unsigned char>(first))) entry.hotKey = first;
        entries.push_back(std::move(entry));
    }
    std::size_t start = 0;
    if (options.defaultItem) {
        const auto at = std::find(tags.begin(), tags.end(), *options.defaultItem);
        if (at != tags.end()) start = static_cast<std::size_t>(at - tags.begin());
    }
    std::vector<std::string> labels = {options.okButton.value_or("OK")};
    if (!options.noCancel) labels.push_back(options.cancelButton.value_or("Cancel"));
    // The message boxes' colours, so that every dialog looks alike.
    ui::Look look = ui::theme().message;
    look.colour = boxColour(options);
    // The text above the list in one box, as whiptail's; the keys in the bottom frame line.
    const auto dialog = [&](auto list) {
        list.items = entries;
        list.title = options.title;
        list.text = box.text;
        list.help = kind == Kind::Menu ? std::string() : " Space marks ";
        list.defaultItem = start;
        list.rows = listHeight;
        list.top = list.left = options.topLeft ? 1 : 0;
        list.boxRows = box.height;
        list.boxColumns = box.width;
        list.look = look;
        list.buttons = labels;
        list.hotKeysPick = false;
        list.wrapAround = false;
        list.letters = ui::Letters::Whiptail;
        return list;
    };
    startSession(options.session);
    drawBacktitle(options);
    std::vector<std::string> chosen;
    std::optional<std::size_t> button;
    if (kind == Kind::Menu) {
        const auto picked = dialog(ui::Menu{}).runPressed();
        chosen.push_back(tags[picked.value]);
        button = picked.button;
    } else if (kind == Kind::Check) {
        const auto marked = dialog(ui::CheckList{.marks = marks}).runPressed();
        for (std::size_t i = 0; i < tags.size(); ++i)
            if (i < marked.value.size() && marked.value[i]) chosen.push_back(tags[i]);
        button = marked.button;
    } else {
        std::optional<std::size_t> first;
        for (std::size_t i = 0; i < marks.size() && !first; ++i)
            if (marks[i]) first = i;
        const auto marked = dialog(ui::RadioList{.marked = first}).runPressed();
        if (marked.value) chosen.push_back(tags[*marked.value]);
        button = marked.button;
    }
    finishSession(options.session);
    releaseDisplay();
    if (!button) return exitEscape;
    if (*button != 0) return exitCancel; // Cancel: nothing is written, as whiptail does
    // The tags as they came. whiptail writes one tag, or the quoted list, without a newline;
    // --separate-output and the command's own form end each tag with one.
    std::string result;
    if (kind == Kind::Check && options.whiptailForm && !options.separateOutput) {
        result = quoted(chosen);
    } else if (options.whiptailForm && !options.separateOutput) {
        result = chosen.empty() ? std::string() : chosen.front();
    } else {
        for (const std::string& t : chosen) result += t + "\n";
    }
    return deliverBytes(options, result, exitOk);
}

} // namespace

// This and the next two functions only fix the kind; their common signature is the one that the
// command table in main.cpp calls.
int menuMain(const Arguments& args, Options& options) {
    return listMain(Kind::Menu, args, options);
}
int checklistMain(const Arguments& args, Options& options) {
    return listMain(Kind::Check, args, options);
}
int radiolistMain(const Arguments& args, Options& options) {
    return listMain(Kind::Radio, args, options);
}

} // namespace pctext::cli
