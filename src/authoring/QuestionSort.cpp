/*
 * Lists the ten sort menu entries of a mode, each with a control name, a caption and an ORDER BY
 * text. Only the kind column differs between modes, and the names stay the same so the menu can
 * relabel its entries in place.
 */
#include "authoring/QuestionSort.h"

namespace authoring {

QList<SortItem> question_list_sort_items(ListMode mode) {
    const bool keys = mode == ListMode::CustomKeys;
    // For scenarios, for example, the descending kind item orders by "optiontype DESC".
    const QString kind_column = keys ? QStringLiteral("keys") : QStringLiteral("optiontype");
    return {
        {"sortbyID19", "Sort by ID (1-9)", "key ASC"},
        {"SortbyID91", "Sort by ID (9-1)", "key DESC"},
        {"sortbyDisplaytextaz", "Sort by Question Name (A-Z)", "displayname ASC"},
        {"SortbyPracticeNameZA", "Sort by Question Name (Z-A)", "displayname DESC"},
        {"optSortbyKeys", keys ? "Sort by Keys" : "Sort by Kind", kind_column + " ASC"},
        {"SortbyKeysZA", "Sort by Keys (Z-A)", kind_column + " DESC"},
        {"SortbyCategory", "Sort by Category (A-Z)", "category ASC"},
        {"SortbyCategoryZA", "Sort by Category (Z-A)", "category DESC"},
        {"SortbyType", "Sort by Subcategory (A-Z)", "type ASC"},
        {"SortbyTypeZA", "Sort by Subcategory (Z-A)", "type DESC"},
    };
}

} // namespace authoring
