/*
 * Words the pending chip by passing the count and the current home language to pendingChipText.
 */
#include "home_texts.h"

#include "features/home/utils/trend.h"
#include "features/home/widgets/home_greeting.h"

namespace tillora {

QString HomeTexts::pendingChip(int count)
{
    return pendingChipText(count, homeLanguage());
}

} // namespace tillora
