/* pctext from C: a framed, shadowed window with text on the emulated PC, printed as text. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "pctext/pctext.h"

static void put(const char* text, int16_t row, int16_t column, int16_t colour) {
    pctext_PUTTEXT(text, strlen(text), &row, &column, &colour);
}

int main(void) {
    /* Headless: the emulated PC, whatever the terminal. */
    pctext_emulator_powerCycle();

    const int16_t slot = 1, open = 1, top = 8, left = 20, bottom = 14, right = 58;
    const int16_t colour = 0x1F, shadow = 1;
    int16_t frame = 2;
    pctext_WINDOMGR(&slot, &open, &top, &left, &bottom, &right, &colour, &frame, &shadow);
    put(" pctext ", top, 35, 0x1E);
    put("Hello from C.", 10, 23, 0x1F);
    put("A window with a shadow, a frame", 11, 23, 0x1F);
    put("and what lay under it kept.", 12, 23, 0x1F);

    const size_t length = pctext_emulator_screenText(NULL, 0);
    char* text = malloc(length + 1);
    if (text == NULL) return 1;
    pctext_emulator_screenText(text, length + 1);
    fputs(text, stdout);
    free(text);
    return 0;
}
