// pctext form: several labelled fields (ui::Form), for shell scripts.
#include <cstdio>

#include "cli.hpp"
#include "dialog.hpp"
#include "pctext/ui.hpp"

namespace pctext::cli {

namespace {

constexpr const char* formHelp =
    "usage: pctext form TEXT HEIGHT WIDTH FORM-HEIGHT [LABEL INIT]... [--max N]\n"
    "                   [COMMON OPTIONS]\n"
    "Shows labelled fields, one for each LABEL INIT pair, under TEXT (its title); writes\n"
    "their values, one a line, in their order. Tab, Enter and Down go to the next field\n"
    "and from the last to the OK and Cancel buttons, Shift+Tab and Up back; F8 empties\n"
    "the field; F10 or OK accepts (status 0), Cancel gives 1, Escape 255.\n"
    "  --max N   the most characters of each field (1-255, default 40)\n"
    "examples:\n"
    "  pctext form Customer 0 0 0 Name '' Phone '' City Paris > customer.txt\n";

} // namespace

int formMain(const Arguments& args, Options& options) {
    int maxLength = 40;
    const Arguments positionals = parseArguments("form", args, options, formHelp,
                                                 {{"--max", true, [&](const std::string& v) {
                                                       maxLength = parseNumber("--max", v, 1, 255);
                                                   }}});
    const char* form = "TEXT HEIGHT WIDTH FORM-HEIGHT [LABEL INIT]...";
    BoxArguments box = boxArguments("form", positionals, 4, form);
    countArgument("form", "FORM-HEIGHT", box.rest.front()); // the form scrolls its fields itself
    box.rest.erase(box.rest.begin());
    if (box.rest.empty() || box.rest.size() % 2 != 0)
        throw UsageError(std::string("form: the fields come in LABEL INIT pairs (") + form + ")");
    ui::Form dialog;
    dialog.title = options.title.empty() ? box.text : options.title;
    dialog.look = ui::MessageBox{}.look;
    dialog.look.colour = boxColour(options);
    const int width = box.width > 0 ? std::max(1, box.width - 20) : 0;
    for (std::size_t i = 0; i < box.rest.size(); i += 2) {
        // A label longer than a third of the screen is cut, and the cut shown, so that its
        // field keeps room on the row.
        std::string label = box.rest[i];
        if (ui::width(label) > 26) label = std::string(ui::fit(label, 23)) + "...";
        ui::FormField f{.label = label};
        f.field.maxLength = maxLength;
        f.field.width = width;
        f.field.text = box.rest[i + 1];     // as it came: an unedited value comes back the same
        f.field.colour = dialog.look.field; // the fields stand out from the box
        dialog.fields.push_back(std::move(f));
    }
    dialog.buttons = {options.okButton.value_or("OK")};
    if (!options.noCancel) dialog.buttons.push_back(options.cancelButton.value_or("Cancel"));
    startSession(options.session);
    drawBacktitle(options);
    const ui::Form::Result result = dialog.run();
    finishSession(options.session);
    releaseDisplay();
    if (result.ended == ui::Form::Ended::Cancelled) return result.button ? exitCancel : exitEscape;
    std::string out;
    for (const std::string& v : result.values) out += v + "\n";
    return deliverBytes(options, out, exitOk);
}

} // namespace pctext::cli
