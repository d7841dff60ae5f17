// Form: labelled fields and buttons in a window, with Tab order, validation, an accept key and a
// clear key, scrolling when there are more than fit.
#include <algorithm>
#include <charconv>
#include <string>

#include "console/console.hpp"
#include "cursor.hpp"
#include "list.hpp"
#include "pctext/codepage.hpp"
#include "pctext/console.hpp"
#include "pctext/cp437.hpp"
#include "pctext/pctext.hpp"
#include "pctext/ui.hpp"
#include "platform/platform.hpp"

namespace pctext::ui {

namespace {

using i16 = std::int16_t;

// Runs a form as a Dialog whose parts are the fields and the buttons among them, with the button
// row below as the last part. lines_ runs parallel to the form's fields, with an empty entry for a
// button, so one index serves all three, and lines_.size() stands for the button row. A key goes
// from FormState::handle() through the dialog to handleRow(), which edits, refuses a value, moves
// the focus or accepts. finish() records the end, and follow() scrolls to the focus. run() repeats
// this until ended_ is set.
constexpr char arrowUp = '\x1E', arrowDown = '\x1F';

// The cells a field asks for, never more than it can hold: width 40 with maxLength 10 gives 10,
// and width 0 with maxLength 300 gives 255.
int shownWidth(const Field& f) {
    const int maxLength = std::clamp(f.maxLength, 1, 255);
    return f.width > 0 ? std::min(f.width, maxLength) : maxLength;
}

std::string face(const std::string& label) {
    std::string f = "< "; // appended: GCC 12 at -O3 warns on "< " + string (-Wrestrict)
    return f.append(label).append(" >");
}

// Besides drawing no sign, this byte rubs out a scroll sign: draw() writes it back over the frame
// when nothing more lies in that direction.
char frameHorizontal(Frame frame) {
    return frame == Frame::Double || frame == Frame::DoubleTop ? '\xCD' : '\xC4';
}

Range ordered(Range r) {
    if (r.minimum > r.maximum) std::swap(r.minimum, r.maximum);
    return r;
}

// The whole text must be one number: "12a" stops short of the end, "-" and a number too big for
// long long give an error, and from_chars takes no leading plus. An empty text fails here too, so
// refusal() deals with emptyAllowed before it calls this.
bool inRange(const std::string& value, const Range& r) {
    long long n = 0;
    const char* end = value.data() + value.size();
    const auto [stop, error] = std::from_chars(value.data(), end, n);
    return !value.empty() && error == std::errc() && stop == end && n >= r.minimum &&
           n <= r.maximum;
}

// A ranged field takes digits (and a minus sign) unless the host says otherwise.
std::string allowedOf(const FormField& f) {
    // The host's own set of characters wins even for a ranged field; the range is still checked
    // when the field is left.
    if (!f.field.allowed.empty() || !f.range) return f.field.allowed;
    return ordered(*f.range).minimum < 0 ? "-0123456789" : "0123456789";
}

std::string rangeMessage(const std::string& label, const Range& r) {
    std::string m = label.empty() ? "A number from " : label + ": a number from ";
    return m.append(std::to_string(r.minimum)).append(" to ").append(std::to_string(r.maximum));
}

} // namespace

Refusal::Refusal(std::string message) : message_(std::move(message)) {
    // An empty message counts as blank as well, as all_of is true for no characters. The cast
    // matters where char is signed: bytes from 0x80 up would be negative and pass for blanks.
    const bool blank = std::all_of(message_.begin(), message_.end(),
                                   [](char c) { return static_cast<unsigned char>(c) <= ' '; });
    if (blank) console::stopWith("a form's refusal needs a message");
}

FormField FormField::button(std::string label, std::function<void(FormState& form)> press) {
    FormField f;
    f.label = std::move(label);
    f.press = std::move(press);
    return f;
}

std::string Form::defaultHelp(Key accept, Key clear) {
    std::string help = "Tab next  Shift+Tab back  ";
    if (clear.valid()) help.append(clear.name()).append(" clear  ");
    return help.append(accept.name()).append(" accept  Esc cancel");
}

// The parts added here capture `this`, and the dialog refers to buttonRow_ and the window, so a
// FormState must stay at one address for as long as it is used.
FormState::FormState(const Form& form) : form_(form), buttonRow_{.labels = form.buttons} {
    helpLine_ = form_.help.empty() ? Form::defaultHelp(form_.accept, form_.clear) : form_.help;
    const std::vector<FormField>& fields = form_.fields;
    if (fields.empty()) { // nothing to fill in: no window, no wait
        ended_ = true;
        return;
    }
    std::size_t labelWidth = 0;
    int widest = 0, widestButton = 0;
    bool anyField = false;
    for (const FormField& f : fields) {
        if (f.isButton()) {
            widestButton = std::max(widestButton, ui::width(face(f.label)));
            continue;
        }
        anyField = true;
        labelWidth = std::max(labelWidth, static_cast<std::size_t>(ui::width(f.label)));
        widest = std::max(widest, shownWidth(f.field));
    }
    const int buttonRows = form_.buttons.empty() ? 0 : 2; // a blank row, then the buttons
    const int framed = form_.look.frame == Frame::None ? 0 : 2;
    // Two blank columns each side, two between labels and fields, one for the cursor after a full
    // field; a blank row above and below the fields.
    const int fieldColumns = anyField ? 2 + static_cast<int>(labelWidth) + 2 + widest + 1 + 2 : 0;
    // Labels up to 6 wide and fields up to 20 give 2 + 6 + 2 + 20 + 1 + 2 = 33 columns, or 35 with
    // a frame; a wide button, title, help line or button row can ask for more.
    const int columns = std::max({fieldColumns, 2 + widestButton + 2,
                                  std::max(ui::width(form_.title), ui::width(helpLine_)) + 4,
                                  buttonRow_.width() + 4}) +
                        framed;
    const int rows = static_cast<int>(fields.size()) + 2 + buttonRows + framed;

    cursorWasVisible_ = detail::hideCursor();
    window_.emplace(detail::windowIn(form_.look, centred(rows, columns), form_.title, helpLine_));
    const Rect inner = window_->inner();
    const int fieldColumn = inner.left + 2 + static_cast<int>(labelWidth) + 2;
    const int room = inner.right - fieldColumn; // the last column is the cursor's
    // The window may be lower than asked for, so the rows are counted from what it really has: 22
    // rows inside with buttons leave 22 - 2 - 2 = 18 for fields, and the rest scroll.
    visible_ = std::min(static_cast<int>(fields.size()), window_->rows() - 2 - buttonRows);
    // No room for even one row or one cell: the screen and cursor are given back here and the form
    // counts as ended, so run() never waits for a key.
    if (visible_ < 1 || (anyField && room < 1)) {
        window_.reset();
        detail::showCursor(cursorWasVisible_);
        ended_ = true;
        return;
    }
    for (const FormField& f : fields) {
        if (f.isButton()) {
            // An empty entry keeps the later editors at the same index as their fields.
            lines_.emplace_back();
            continue;
        }
        const Field& field = f.field;
        // The row is provisional; follow() at the end moves the editors on view to their real
        // rows.
        lines_.emplace_back(LineEditOptions{.row = inner.top + 1,
                                            .column = fieldColumn,
                                            .width = std::min(shownWidth(field), room),
                                            .maxLength = std::clamp(field.maxLength, 1, 255),
                                            .text = field.text,
                                            .allowed = allowedOf(f),
                                            .masked = field.masked,
                                            .colour = field.colour});
    }
    buttonsAt_ = window_->rows();
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        Dialog::Part part;
        // The index is captured, not the editor: setValue() builds a new editor in the same entry,
        // and the part must find that one.
        part.draw = [this, i](bool focused) { drawRow(i, focused); };
        part.handle = [this, i](Key key) { return handleRow(i, key); };
        part.showsCursor = lines_[i].has_value();
        dialog_.add(std::move(part));
    }
    // Added after the rows, so its part number is lines_.size(), which moveFocus() and handle()
    // rely on.
    if (!form_.buttons.empty()) dialog_.add(buttonRow_, *window_, buttonsAt_, form_.look);
    if (form_.onKey)
        dialog_.onKey = [this](Key key) {
            const Outcome o = form_.onKey(key);
            // Tells handle() that the host ended the form, not a button or Escape, whose outcomes
            // look the same. It is set anew for each key.
            hostEnded_ = o.ends();
            return o;
        };
    follow();
}

FormState::~FormState() {
    for (FormField& f : form_.fields)
        if (f.field.masked) platform::wipe(f.field.text); // the initial texts' copies
    // Without a window the cursor was either never hidden or already restored by the constructor.
    if (!window_) return;                                 // none opened, or given back already
    window_.reset();
    detail::showCursor(cursorWasVisible_);
}

// Needs a window, since it reads its place. Scrolls no further than it must: with 5 rows shown
// from row 0 and the focus going to row 7, first_ becomes 7 - 5 + 1 = 3, so rows 3 to 7 show. Only
// the editors on view are moved; the others keep an old row, which is why drawRow() must skip
// them.
void FormState::follow() {
    const auto shown = static_cast<std::size_t>(visible_);
    const std::size_t current = dialog_.focus();
    if (current < lines_.size()) { // on the buttons below, the rows stay
        if (current < first_) first_ = current;
        if (current >= first_ + shown) first_ = current - shown + 1;
    }
    const int top = window_->inner().top + 1;
    for (std::size_t r = 0; r < shown && first_ + r < lines_.size(); ++r)
        if (auto& line = lines_[first_ + r]) line->moveTo(top + static_cast<int>(r));
}

void FormState::drawRow(std::size_t i, bool focused) const {
    if (i < first_ || i >= first_ + static_cast<std::size_t>(visible_)) return; // scrolled away
    const Window& window = *window_;
    const Rect inner = window.inner();
    const FormField& f = form_.fields[i];
    // Rows inside the window count from 1 and the first is blank, so the first row on view is 2,
    // the same screen row as inner.top + 1 in follow().
    const int row = static_cast<int>(i - first_) + 2;
    window.clearRow(row);
    if (f.isButton()) {
        const ButtonRow one{.labels = {f.label}};
        const int left = inner.left + labelColumn_ - 1, screenRow = inner.top + row - 1;
        one.draw({screenRow, left, screenRow, std::min(inner.right, left + one.width() - 1)},
                 form_.look, focused);
    } else {
        window.put(row, labelColumn_, f.label, form_.look.hot);
        lines_[i]->draw(focused);
    }
}

void FormState::draw() const {
    if (!window_) return;
    dialog_.draw();
    const std::size_t count = form_.fields.size();
    const auto shown = static_cast<std::size_t>(visible_);
    if (count <= shown) return;
    // The signs that more fields lie above or below (writing them leaves the cursor be).
    const Look& look = form_.look;
    const Rect outer = window_->rect(), inner = window_->inner();
    const bool above = first_ > 0, below = first_ + shown < count;
    if (look.frame != Frame::None) {
        const char line = frameHorizontal(look.frame);
        PUTTEXT(std::string(1, above ? arrowUp : line), static_cast<i16>(outer.top),
                static_cast<i16>(outer.right - 1), look.colour);
        PUTTEXT(std::string(1, below ? arrowDown : line), static_cast<i16>(outer.bottom),
                static_cast<i16>(outer.right - 1), look.colour);
    } else {
        const int right = inner.right - inner.left + 1;
        // Without a frame the signs take the last column inside, on the first and last field rows;
        // a blank removes an old sign.
        window_->put(2, right, std::string(1, above ? arrowUp : ' '));
        window_->put(visible_ + 1, right, std::string(1, below ? arrowDown : ' '));
    }
}

std::optional<Refusal> FormState::refusal(std::size_t i) const {
    const FormField& f = form_.fields[i];
    if (!lines_[i]) return std::nullopt;
    std::string value = lines_[i]->text();
    // A masked field's copy is wiped once checked.
    struct Wiped {
        std::string& value;
        bool masked;
        ~Wiped() {
            if (masked) platform::wipe(value);
        }
    } wiped{value, f.field.masked};
    if (f.range) {
        const Range r = ordered(*f.range);
        // An empty value that is allowed skips only the range check and still goes to the host's
        // validate.
        if (!(value.empty() && r.emptyAllowed) && !inRange(value, r))
            return Refusal(rangeMessage(f.label, r));
    }
    if (!f.validate) return std::nullopt;
    return f.validate(value);
}

void FormState::refuse(const Refusal& refusal) {
    // In the help line when it fits there (with a blank each side); else as a message prompt.
    const std::string& message = refusal.message();
    // The window's width less 4: for columns 10 to 50 that is 37, so a message of up to 35 fits
    // with its two blanks.
    const int helpRoom = window_->rect().right - window_->rect().left - 3;
    if (ui::width(message) + 2 <= helpRoom) {
        window_->setHelp(message);
        showingRefusal_ = true;
    } else {
        // MESSAGE is a routine: it shows the page's bytes.
        MESSAGE(codepage::fromUtf8(codepage::screen(), message, static_cast<char>(cp437::standIn)),
                form_.look.refusal);
    }
}

void FormState::restoreHelp() {
    if (!showingRefusal_) return;
    window_->setHelp(helpLine_);
    showingRefusal_ = false;
}

Outcome FormState::accept() {
    // Every field's value is checked; the first refused one takes the editing.
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (const auto refused = refusal(i)) {
            refuse(*refused);
            dialog_.focus(i);
            return Outcome::taken();
        }
    }
    // Button 0 is reported only when the focus is on the button row; accepting from a field
    // reports no button.
    finish(Form::Ended::Accepted,
           dialog_.focus() < lines_.size() ? std::nullopt : std::optional<std::size_t>(0));
    return Outcome::accepted();
}

void FormState::finish(Form::Ended ended, std::optional<std::size_t> button) {
    how_ = ended;
    button_ = button;
    ended_ = true;
}

Outcome FormState::ending() const {
    if (how_ == Form::Ended::Accepted) return Outcome::accepted();
    return button_ ? Outcome::pressed(*button_) : Outcome::cancelled();
}

// With rows 0 to 2 and buttons below, forward from 2 goes to part 3, the buttons, and back from 0
// goes there too; without buttons these go to 0 and 2.
void FormState::moveFocus(std::size_t from, bool forward) {
    // As Tab and Shift+Tab pass it in a dialog: round the rows, by way of the buttons below.
    const std::size_t count = lines_.size();
    const bool buttons = !form_.buttons.empty();
    if (forward) {
        dialog_.focus(from + 1 < count ? from + 1 : (buttons ? count : 0));
    } else if (from > 0) {
        dialog_.focus(from - 1);
    } else if (buttons) {
        dialog_.focus(count);
        // Must come after focus(), which enters the button row as if going forward and so selects
        // its first button.
        buttonRow_.selected = form_.buttons.size() - 1;
    } else {
        dialog_.focus(count - 1);
    }
}

Outcome FormState::handleRow(std::size_t i, Key key) {
    if (key == Key::Escape) return Outcome::ignored(); // the dialog's: cancelled
    if (auto& line = lines_[i]) {
        const std::size_t before = line->length();
        const bool cleared = form_.clear.valid() && key == form_.clear;
        if (cleared) line->clear();
        // The editor sees the key before the form does, so the moving and accept keys below work
        // in a field only if the editor does not take them. The clear key comes before both.
        if (cleared || line->handle(key)) {
            if (line->length() != before && form_.onChange) {
                std::string value = line->text();
                form_.onChange(i, value);
                if (form_.fields[i].field.masked) platform::wipe(value); // no copy stays behind
            }
            return Outcome::taken();
        }
    } else if (key == Key::Enter || key == Key::Space) {
        const auto press = form_.fields[i].press; // the host may change the form
        press(*this);
        // The host's callback may have ended the form through this state, and then its ending is
        // what the dialog passes on.
        return ended_ ? ending() : Outcome::taken();
    }
    const bool forward = key == Key::Enter || key == Key::Tab || key == Key::Down;
    const bool back = key == Key::Up || key == Key::ShiftTab;
    if (!forward && !back && key != form_.accept) return Outcome::ignored();

    // A refused value holds the focus in its field in both directions, and the accept key stops
    // here before other fields are checked. A button row has no value and is never refused.
    if (const auto refused = refusal(i)) {
        refuse(*refused);
        return Outcome::taken();
    }
    // Only now, with this field's value accepted, does the usual help line come back; the refusal
    // stays readable while the user corrects the text.
    restoreHelp();
    if (key == form_.accept) return accept();
    moveFocus(i, forward);
    return Outcome::taken();
}

Outcome FormState::handle(Key key) {
    if (ended_) return Outcome::ignored();
    const Outcome o = dialog_.handle(key);
    const bool onButtons = dialog_.focus() == lines_.size();
    // The order of these cases matters: an end already recorded must not be overwritten, and the
    // host's outcome must be told apart before Cancelled and Pressed are taken for the form's own.
    if (ended_) { // by the host's button among the fields, or accepted
    } else if (hostEnded_) {
        // The host's accepted outcome, or its button 0, ends the form directly, without going
        // through accept() and its checks.
        const bool accepted = o.kind == Outcome::Kind::Accepted ||
                              (o.kind == Outcome::Kind::Pressed && o.button == 0);
        finish(accepted ? Form::Ended::Accepted : Form::Ended::Cancelled,
               o.kind == Outcome::Kind::Pressed ? std::optional<std::size_t>(o.button)
                                                : std::nullopt);
    } else if (o.kind == Outcome::Kind::Cancelled) {
        finish(Form::Ended::Cancelled);
    } else if (o.kind == Outcome::Kind::Pressed && o.button != 0) {
        finish(Form::Ended::Cancelled, o.button);
    } else if (onButtons && (o.kind == Outcome::Kind::Pressed ||
                             (o.kind == Outcome::Kind::Ignored && key == form_.accept))) {
        const Outcome accepted = accept(); // the first button accepts, as the accept key does
        // A refusal in accept() moves the focus to the refused field, which may be scrolled away,
        // so the rows must follow before the next draw.
        follow();
        return accepted;
    }
    follow();
    return o;
}

// Gives one value for each entry of the form's fields, buttons included, so the indexes match; the
// values come back however the form ended, and the caller must look at that.
Form::Result FormState::result() const {
    Form::Result r{{}, how_, button_};
    r.values.reserve(form_.fields.size()); // no value moved on, leaving a copy behind
    for (std::size_t i = 0; i < form_.fields.size(); ++i) {
        // Each branch alone: with the const initial text beside it, a conditional would copy the
        // value and free the editor's copy as it is.
        if (i < lines_.size() && lines_[i])
            r.values.push_back(lines_[i]->text());
        else
            r.values.push_back(form_.fields[i].field.text);
    }
    return r;
}

std::optional<std::size_t> FormState::focus() const {
    if (dialog_.focus() >= lines_.size()) return std::nullopt;
    return dialog_.focus();
}

std::string FormState::value(std::size_t field) const {
    if (field >= lines_.size() || !lines_[field]) console::subscriptOutOfRange();
    return lines_[field]->text();
}

// Replaces the text by building a new editor with the old one's place and width. The host's
// onChange is not called. An index past the fields, or one of a button, stops with a subscript
// error.
void FormState::setValue(std::size_t field, std::string_view text) {
    if (field >= lines_.size() || !lines_[field]) console::subscriptOutOfRange();
    const LineEdit& old = *lines_[field];
    const FormField& f = form_.fields[field];
    LineEditOptions options{.row = old.row(),
                            .column = old.column(),
                            .width = old.width(),
                            .maxLength = std::clamp(f.field.maxLength, 1, 255),
                            .text = std::string(text),
                            .allowed = allowedOf(f),
                            .masked = f.field.masked,
                            .colour = f.field.colour};
    // The options must be complete before this line: emplace destroys the old editor first, and
    // `old` refers to it.
    lines_[field].emplace(options);
}

Form::Result Form::run() const {
    FormState state(*this);
    while (!state.ended()) {
        state.draw();
        state.handle(readKey());
    }
    for (const FormField& f : fields)
        if (f.field.masked) {
            // One wipe covers every masked field, so the loop ends at the first one found.
            platform::wipeStackBelow(); // what the key reads and the editors left
            break;
        }
    return state.result();
}

} // namespace pctext::ui
