#include "app/shortcutrefusal.h"

TShortcutRefusal& LastShortcutRefusal()
{
    static TShortcutRefusal refusal;
    return refusal;
}
