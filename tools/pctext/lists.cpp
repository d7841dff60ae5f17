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

bool statusOn(const std::string& command, const std::string& status) {
    std::string s;
    for (char c : status) s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (s == "on" || s == "1" || s == "yes") return true;
    if (s == "off" || s == "0" || s == "no") return false;
    throw UsageError(command + ": a STATUS is on or off, not '" + status + "'");
}

// whiptail's quoted list: "a" "b".
std::string quoted(const std::vector<std::string>& tags) {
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
    const std::vector<std::string>& shownTags = tags;
    int widestTag = 0;
    for (const std::string& t : shownTags) widestTag = std::max(widestTag, ui::width(t));
    std::vector<ui::MenuItem> entries;
    for (std::size_t i = 0; i < tags.size(); ++i) {
        const std::string& tag = shownTags[i];
        std::string text =
            noTags ? items[i]
            : noItem
                ? tag
                : tag + std::string(static_cast<std::size_t>(widestTag - ui::width(tag) + 2), ' ') +
                      items[i];
        const char first = noTags        ? items[i].empty() ? '\0' : items[i][0]
                                  : tag.empty() ? '\0'
                                         : tag[0];
        entries.push_back({text, std::isalnum(static_cast<unsigned char>(first)) ? first : '\0'});
    }
    std::size_t start = 0;
    if (options.defaultItem) {
        const auto at = std::find(tags.begin(), tags.end(), *options.defaultItem);
        if (at != tags.end()) start = static_cast<std::size_t>(at - tags.begin());
    }

    // The box: the text's lines, a blank row, the list in a frame of its own, a blank row; the
    // keys in the bottom frame line.
    int widestEntry = 0;
    for (const ui::MenuItem& e : entries)
        widestEntry = std::max(widestEntry, ui::width(e.text) + (kind == Kind::Menu ? 0 : 4));
    const int lineWidth = textWidth(box.width, std::clamp(widestEntry + 2, 30, 70));
    std::vector<std::string> lines = ui::wrap(box.text, lineWidth);
    // The box within 24 rows: its frame, the text, a blank row, the list in its frame, and the
    // buttons between blank rows. The list keeps at least three rows (fewer only when it has
    // fewer items); a text too long for the rest is cut, and the cut shown.
    int listRows = listHeight > 0 ? listHeight : static_cast<int>(entries.size());
    listRows = std::min(listRows, static_cast<int>(entries.size()));
    constexpr int aroundList = 2 + 2 + 3; // the box's frame, the list's, the buttons' rows
    const int mostTextRows = 24 - aroundList - 1 - std::min(listRows, 3);
    if (static_cast<int>(lines.size()) > mostTextRows) {
        lines.resize(static_cast<std::size_t>(mostTextRows));
        std::string& last = lines.back();
        last = last.substr(0, static_cast<std::size_t>(std::max(0, lineWidth - 3))) + "...";
    }
    const int textRows = static_cast<int>(lines.size());
    const int fixedRows = aroundList + textRows + (textRows > 0 ? 1 : 0);
    listRows = std::clamp(listRows, 1, 24 - fixedRows);
    // The list keeps the rows asked for, the box growing past HEIGHT for its frame and the
    // buttons where need be; without LIST-HEIGHT it takes the rows that HEIGHT leaves.
    if (box.height > 0 && listHeight == 0)
        listRows = std::clamp(box.height - fixedRows, 1, listRows);
    std::vector<std::string> labels = {options.okButton.value_or("OK")};
    if (!options.noCancel) labels.push_back(options.cancelButton.value_or("Cancel"));
    const std::string help = kind == Kind::Menu ? std::string() : " Space marks ";

    int widest = std::max({widestEntry + 4, ui::width(options.title) + 2, ui::width(help) + 2,
                           ui::ButtonRow{.labels = labels}.width() + 6});
    for (const std::string& l : lines) widest = std::max(widest, ui::width(l));
    const int rows = std::max(box.height, fixedRows + listRows);
    const int columns = box.width > 0 ? box.width : std::min(78, widest + 6);
    startSession(options.session);
    drawBacktitle(options);
    const ui::Window outer({.rect = boxRect(options, rows, columns),
                            .colour = boxColour(options),
                            .frame = ui::Frame::Double,
                            .shadow = true,
                            .title = options.title,
                            .help = help});
    for (std::size_t i = 0; i < lines.size(); ++i) outer.put(static_cast<int>(i) + 1, 2, lines[i]);
    // The message boxes' colours, so that every dialog looks alike.
    ui::Look look = ui::MessageBox{}.look;
    look.colour = boxColour(options);
    look.frame = ui::Frame::Single;
    look.shadow = false;
    const ui::Rect inner = outer.inner();
    const int top = inner.top + textRows + (textRows > 0 ? 1 : 0);
    const int left = inner.left + 1;
    const int width =
        std::max(1, inner.right - inner.left - 5); // the list box: a blank column each side
    // The buttons on the box's lower rows, a blank row below them.
    const int buttonRow = outer.rect().bottom - 2;
    const ui::Rect buttonArea = {buttonRow, inner.left, buttonRow, inner.right};
    std::vector<std::string> chosen;
    std::optional<std::size_t> button;
    if (kind == Kind::Menu) {
        const auto picked = ui::Menu{.items = entries,
                                     .defaultItem = start,
                                     .rows = listRows,
                                     .width = width,
                                     .top = top,
                                     .left = left,
                                     .look = look,
                                     .buttons = labels,
                                     .buttonArea = buttonArea,
                                     .hotKeysPick = false,
                                     .wrapAround = false,
                                     .letters = ui::Letters::Whiptail}
                                .runPressed();
        chosen.push_back(tags[picked.value]);
        button = picked.button;
    } else if (kind == Kind::Check) {
        const auto marked = ui::CheckList{.items = entries,
                                          .marks = marks,
                                          .defaultItem = start,
                                          .rows = listRows,
                                          .width = width,
                                          .top = top,
                                          .left = left,
                                          .look = look,
                                          .buttons = labels,
                                          .buttonArea = buttonArea,
                                          .wrapAround = false,
                                          .letters = ui::Letters::Whiptail}
                                .runPressed();
        for (std::size_t i = 0; i < tags.size(); ++i)
            if (i < marked.value.size() && marked.value[i]) chosen.push_back(tags[i]);
        button = marked.button;
    } else {
        std::optional<std::size_t> first;
        for (std::size_t i = 0; i < marks.size() && !first; ++i)
            if (marks[i]) first = i;
        const auto marked = ui::RadioList{.items = entries,
                                          .marked = first,
                                          .defaultItem = start,
                                          .rows = listRows,
                                          .width = width,
                                          .top = top,
                                          .left = left,
                                          .look = look,
                                          .buttons = labels,
                                          .buttonArea = buttonArea,
                                          .wrapAround = false,
                                          .letters = ui::Letters::Whiptail}
                                .runPressed();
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
