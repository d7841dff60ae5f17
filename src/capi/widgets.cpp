// The widgets of the C interface: checks the C arguments, then runs the C++ widgets.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "capi/capi.hpp"
#include "pctext/codepage.hpp"
#include "pctext/cp437.hpp"
#include "pctext/pctext.h"
#include "pctext/ui.hpp"
#include "platform/platform.hpp"

// Gives C callers the library's windows: strings, item lists and value buffers are turned into C++
// widget objects, the widget runs, and its answer goes back as an int or through the caller's
// buffers. Every exported function runs its body inside guarded, so in the returning stop mode a
// stop comes back as PCTEXT_STOPPED, or as NULL from the gauge's opening call. Escape in a widget
// gives PCTEXT_ESCAPE and leaves value buffers and marks as they were. Most widgets live for one
// call; the gauge alone outlives it, in this handle, which the host opens, updates and must close.
struct pctext_Gauge {
    pctext::ui::Gauge gauge;
};

namespace {

using namespace pctext;
using namespace pctext::capi;

// The host's UTF-8, as the widgets take it.
const std::string& shown(const std::string& utf8) {
    // Hands back the same reference without a copy, so a temporary passed in lives only to the end
    // of the full expression. Callers copy the result at once; binding it to a reference would
    // leave that dangling.
    return utf8;
}

// Lines of a string ("Open\nSave"), the last one without its line break.
std::vector<std::string> lines(const std::string& s) {
    std::vector<std::string> out;
    // Without this test the loop would push one empty line for an empty string, and a menu without
    // items would get a blank one.
    if (s.empty()) return out;
    std::size_t start = 0;
    for (;;) {
        // "Open\nSave" finds the break at 4, pushes "Open" and goes on from 5; the next search
        // finds none and pushes "Save". A trailing break therefore adds an empty last line.
        const std::size_t end = s.find('\n', start);
        out.push_back(s.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

// Items as pctext_menu has them: "&x" marks the hot key x, which is not shown.
std::vector<ui::MenuItem> items(const std::string& utf8) {
    std::vector<ui::MenuItem> out;
    for (std::string& line : lines(shown(utf8))) {
        char hot = 0;
        // Only the first "&" counts, and one that ends the line stays as plain text. "&Open"
        // becomes "Open" with hot key O; "A&" stays "A&" with hot key 0.
        if (const std::size_t at = line.find('&');
            at != std::string::npos && at + 1 < line.size()) {
            // The key's code: the page's byte of the letter after the "&".
            const cp437::Utf8Char u = cp437::decodeUtf8(std::string_view(line).substr(at + 1));
            // Where the letter does not decode, or the screen's code page lacks it, hot stays 0;
            // the "&" is removed all the same.
            if (u.status == cp437::Utf8Char::Ok)
                if (const auto code = codepage::fromUnicode(codepage::screen(), u.character))
                    hot = static_cast<char>(*code);
            line.erase(at, 1);
        }
        out.push_back({line, hot});
    }
    return out;
}

// Must run before PCTEXT_FIELD_CAPACITY is worked out from the same number, so that the capacity
// check rests on a length within range.
int maxLengthOf(int maxLength, const char* name) {
    if (maxLength < 1 || maxLength > 255) refuse("%s %d is outside 1-255", name, maxLength);
    return maxLength;
}

// A value buffer: NUL-terminated within capacity, with room for what an edit may write back.
void checkValue(const char* value, std::size_t capacity, int maxLength, const char* name) {
    if (value == nullptr) refuse("%s is NULL", name);
    // Reads no further than capacity. A capacity of 0 finds no NUL and is refused here, so a
    // buffer that passes has at least one byte.
    if (std::memchr(value, '\0', capacity) == nullptr)
        refuse("%s has no NUL within its capacity %zu", name, capacity);
    if (capacity < PCTEXT_FIELD_CAPACITY(maxLength))
        refuse("%s's capacity %zu is below %zu, PCTEXT_FIELD_CAPACITY(%d)", name, capacity,
               PCTEXT_FIELD_CAPACITY(maxLength), maxLength);
}

// Cuts the text to what fits, counted in bytes: with capacity 5, a text of 7 bytes gives 4 bytes
// and the NUL. Capacity must be at least 1, or capacity - 1 would wrap round; the checks made
// before the widget runs see to that.
void giveValue(char* value, std::size_t capacity, const std::string& text) {
    const std::string& utf8 = text;
    const std::size_t n = std::min(utf8.size(), capacity - 1);
    std::memcpy(value, utf8.data(), n);
    value[n] = '\0';
}

int editBox(const char* text, const char* title, char* value, std::size_t capacity, int maxLength,
            bool masked) {
    maxLengthOf(maxLength, "maxLength");
    checkValue(value, capacity, maxLength, "value");
    ui::InputBox box{.text = shown(string(text)),
                     .title = shown(string(title)),
                     .help = "Enter accept  Esc cancel",
                     .field = {.maxLength = maxLength, .masked = masked, .text = value}};
    std::optional<std::string> edited = box.run();
    // Has to come before the wiping below, which destroys the edited string. After Escape there is
    // nothing to write, and the buffer keeps its old value.
    if (edited) giveValue(value, capacity, *edited);
    if (masked) { // the host's buffer holds the one copy
        // Wipes the string but leaves the optional engaged, so the return below still tells an
        // accepted edit from Escape.
        if (edited) platform::wipe(*edited);
        platform::wipe(box.field.text);
        platform::wipeStackBelow(); // the widget's own frames
    }
    return edited ? 0 : PCTEXT_ESCAPE;
}

} // namespace

extern "C" {

int pctext_messageBox(const char* text, size_t textLength, const char* title, size_t titleLength,
                      const char* buttons, size_t buttonsLength, size_t defaultButton) {
    // __func__ is taken here, outside the lambda, where it names the C function; inside the body
    // it would name the lambda's call operator.
    return guarded(
        __func__,
        [&] {
            // Checking and copying are separate steps here because there are three texts: a bad
            // third one stops the call before the first is copied.
            checkText(text, textLength, "text", "textLength");
            checkText(title, titleLength, "title", "titleLength");
            checkText(buttons, buttonsLength, "buttons", "buttonsLength");
            const ui::MessageBox box{.text = shown(copy(text, textLength)),
                                     .title = shown(copy(title, titleLength)),
                                     .buttons = lines(shown(copy(buttons, buttonsLength))),
                                     .defaultButton = defaultButton};
            const std::optional<std::size_t> pressed = box.run();
            return pressed ? static_cast<int>(*pressed) : PCTEXT_ESCAPE;
        },
        PCTEXT_STOPPED);
}

int pctext_menu(const char* title, size_t titleLength, const char* items, size_t itemsLength,
                size_t defaultItem) {
    return guarded(
        __func__,
        [&] {
            checkText(title, titleLength, "title", "titleLength");
            checkText(items, itemsLength, "items", "itemsLength");
            // The leading :: is needed because the parameter items hides the function of that
            // name.
            const ui::Menu menu{.items = ::items(copy(items, itemsLength)),
                                .title = shown(copy(title, titleLength)),
                                .defaultItem = defaultItem};
            const std::optional<std::size_t> chosen = menu.run();
            return chosen ? static_cast<int>(*chosen) : PCTEXT_ESCAPE;
        },
        PCTEXT_STOPPED);
}

int pctext_yesNo(const char* text, const char* title, int defaultNo) {
    return guarded(
        __func__,
        [&] {
            // A nonzero defaultNo starts on button 1, zero on button 0. The result is the button's
            // index too, not a truth value.
            const ui::MessageBox box{.text = shown(string(text)),
                                     .title = shown(string(title)),
                                     .buttons = ui::labels(ui::Buttons::YesNo),
                                     .defaultButton = defaultNo != 0 ? 1u : 0u};
            const std::optional<std::size_t> pressed = box.run();
            return pressed ? static_cast<int>(*pressed) : PCTEXT_ESCAPE;
        },
        PCTEXT_STOPPED);
}

int pctext_inputBox(const char* text, const char* title, char* value, size_t capacity,
                    int maxLength) {
    return guarded(
        __func__, [&] { return editBox(text, title, value, capacity, maxLength, false); },
        PCTEXT_STOPPED);
}

int pctext_passwordBox(const char* text, const char* title, char* value, size_t capacity,
                       int maxLength) {
    return guarded(
        __func__, [&] { return editBox(text, title, value, capacity, maxLength, true); },
        PCTEXT_STOPPED);
}

// Makes two passes over the fields: the first checks them all, the second builds the form. A bad
// last field is thus refused before any label or value is copied.
int pctext_form(const char* title, pctext_FormField* fields, size_t count) {
    return guarded(
        __func__,
        [&] {
            // NULL is accepted with a count of 0, since no loop then touches the array.
            if (fields == nullptr && count != 0) refuse("fields is NULL, and count is %zu", count);
            for (std::size_t i = 0; i < count; ++i) {
                const pctext_FormField& f = fields[i];
                // The checks of a single value buffer are repeated here so that the message can
                // name the field's index.
                if (f.maxLength < 1 || f.maxLength > 255)
                    refuse("fields[%zu].maxLength %d is outside 1-255", i, f.maxLength);
                if (f.value == nullptr) refuse("fields[%zu].value is NULL", i);
                if (std::memchr(f.value, '\0', f.capacity) == nullptr)
                    refuse("fields[%zu].value has no NUL within its capacity %zu", i, f.capacity);
                if (f.capacity < PCTEXT_FIELD_CAPACITY(f.maxLength))
                    refuse("fields[%zu].capacity %zu is below %zu, PCTEXT_FIELD_CAPACITY(%d)", i,
                           f.capacity, PCTEXT_FIELD_CAPACITY(f.maxLength), f.maxLength);
            }
            ui::Form form{.title = shown(string(title))};
            form.fields.reserve(count); // no field moved on: a masked one's text stays where wiped
            for (std::size_t i = 0; i < count; ++i) {
                const pctext_FormField& f = fields[i];
                const std::string label = shown(string(f.label));
                // The range set below needs minimum to be less than maximum; equal limits, such as
                // 0 and 0, leave the field without one.
                ui::FormField field{.label = label,
                                    .field = {.maxLength = f.maxLength,
                                              .allowed = string(f.allowed),
                                              .masked = f.masked != 0,
                                              .text = f.value}};
                // An empty value is the required check's to refuse, with its own message.
                if (f.minimum < f.maximum)
                    field.range =
                        ui::Range{.minimum = f.minimum, .maximum = f.maximum, .emptyAllowed = true};
                // The label is captured by value because the check runs inside form.run(), long
                // after this iteration's label is gone.
                if (f.required != 0)
                    field.validate = [label](const std::string& v) -> std::optional<ui::Refusal> {
                        if (v.empty()) return ui::Refusal(label + ": please fill this in");
                        return std::nullopt;
                    };
                form.fields.push_back(std::move(field));
                // A short string usually keeps its characters inside the object, so moving it
                // copies them and can leave them behind in the source.
                if (f.masked != 0) platform::wipe(field.field.text); // what the move left
            }
            ui::Form::Result r = form.run();
            const bool accepted = r.ended == ui::Form::Ended::Accepted;
            bool anyMasked = false;
            // Masked entries of r.values are wiped after Escape too, so the loop counts on one
            // value per field however the form ended. Copying to the host comes before wiping.
            for (std::size_t i = 0; i < count; ++i) {
                if (accepted) giveValue(fields[i].value, fields[i].capacity, r.values[i]);
                if (fields[i].masked != 0) { // the host's buffers hold the one copy
                    platform::wipe(r.values[i]);
                    platform::wipe(form.fields[i].field.text);
                    anyMasked = true;
                }
            }
            if (anyMasked) platform::wipeStackBelow(); // the widget's own frames
            return accepted ? 0 : PCTEXT_ESCAPE;
        },
        PCTEXT_STOPPED);
}

int pctext_checkList(const char* title, const char* items, int* marks, size_t count) {
    return guarded(
        __func__,
        [&] {
            ui::CheckList list{.items = ::items(string(items)), .title = shown(string(title))};
            // Comes before the checks of marks, so an empty list may be passed with marks NULL.
            if (list.items.empty()) return PCTEXT_ESCAPE;
            if (marks == nullptr) refuse("marks is NULL");
            // A larger count is fine: with 3 items and a count of 5, only marks[0] to marks[2] are
            // read and written.
            if (count < list.items.size())
                refuse("count %zu is below the %zu items", count, list.items.size());
            for (std::size_t i = 0; i < list.items.size(); ++i) list.marks.push_back(marks[i] != 0);
            const std::optional<std::vector<bool>> accepted = list.run();
            if (!accepted) return PCTEXT_ESCAPE;
            // Marks come back as exactly 1 or 0, so a 7 passed in for an item left marked returns
            // as 1.
            for (std::size_t i = 0; i < accepted->size(); ++i) marks[i] = (*accepted)[i] ? 1 : 0;
            return 0;
        },
        PCTEXT_STOPPED);
}

int pctext_radioList(const char* title, const char* items, int marked) {
    return guarded(
        __func__,
        [&] {
            ui::RadioList list{.items = ::items(string(items)), .title = shown(string(title))};
            // A negative number leaves the widget's own default; cast to size_t, -1 would become a
            // huge index.
            if (marked >= 0) list.marked = static_cast<std::size_t>(marked);
            const std::optional<std::size_t> chosen = list.run();
            return chosen ? static_cast<int>(*chosen) : PCTEXT_ESCAPE;
        },
        PCTEXT_STOPPED);
}

int pctext_textView(const char* title, const char* text, size_t length) {
    return guarded(
        __func__,
        [&] {
            // Qualified because the parameter text hides the function, which checks and copies in
            // one step.
            const ui::TextView view{.text = shown(capi::text(text, length, "text", "length")),
                                    .title = shown(string(title))};
            // Any key but Enter that ends the view counts as Escape.
            return view.run() == Key::Enter ? 0 : PCTEXT_ESCAPE;
        },
        PCTEXT_STOPPED);
}

pctext_Gauge* pctext_gaugeOpen(const char* title, const char* text, int percent) {
    return guarded(__func__, [&]() -> pctext_Gauge* {
        auto g = std::make_unique<pctext_Gauge>(pctext_Gauge{ui::Gauge(
            {.title = shown(string(title)), .text = shown(string(text)), .percent = percent})});
        // From here the host owns the gauge, and pctext_gaugeClose is what frees it.
        return g.release();
    });
}

void pctext_gaugeSet(pctext_Gauge* gauge, int percent) {
    guarded(__func__, [&] {
        if (gauge == nullptr) refuse("gauge is NULL");
        gauge->gauge.set(percent);
    });
}

void pctext_gaugeSetText(pctext_Gauge* gauge, const char* text) {
    guarded(__func__, [&] {
        if (gauge == nullptr) refuse("gauge is NULL");
        gauge->gauge.setText(shown(string(text)));
    });
}

void pctext_gaugeClose(pctext_Gauge* gauge) {
    guarded(__func__, [&] {
        // NULL is ignored here, as free does, while the two setters refuse it.
        if (gauge == nullptr) return;
        gauge->gauge.close(); // closed already when a window below it was closed: nothing
        // The handle is freed even if its window had already gone, so the host must not use it
        // afterwards.
        delete gauge;
    });
}

} // extern "C"
