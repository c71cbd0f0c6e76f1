/*
 * Connects SqlLineSpans to Qt's block highlighting. Each block is scanned with the state the block
 * before it left, and its spans get formats chosen for the palette. The state it leaves is packed
 * into the int that Qt keeps per block. Dollar-quote tags do not fit in an int, so FTags holds
 * them and blocks refer to them by index; the list only grows.
 */
#include "workbench/sqlhighlighter.h"

#include <QPlainTextEdit>

namespace {

// A block's state number: the open kind in the low 4 bits, the "{ }" block in bit 4, the dollar tag's
// index above them.
constexpr int BlockBit = 1 << 4;
// The kind takes bits 0–3 and the block flag bit 4. For example, DollarBody (5) in a block with
// tag index 2 gives 5 | 16 | 64 = 85.
constexpr int TagShift = 5;

} // namespace

TSqlHighlighter::TSqlHighlighter(QPlainTextEdit *ArgEditor, bool ArgPageLines)
    : QSyntaxHighlighter(ArgEditor->document()), FPageLines(ArgPageLines)
{
    // Dark palettes get light colours and light ones dark colours, so that both read well.
    const bool dark = ArgEditor->palette().color(QPalette::Base).lightness() < 128;
    struct Look {
        TSqlSpan::Kind Kind;
        const char *Light;
        const char *Dark;
    };
    static const Look looks[] = {
        {TSqlSpan::Keyword, "#0000a0", "#569cd6"},    {TSqlSpan::Literal, "#a31515", "#ce9178"},
        {TSqlSpan::QuotedName, "#795e26", "#dcdcaa"}, {TSqlSpan::Comment, "#008000", "#6a9955"},
        {TSqlSpan::Number, "#098658", "#b5cea8"},     {TSqlSpan::DollarBody, "#8b4513", "#d7ba7d"},
        {TSqlSpan::Parameter, "#af00db", "#c586c0"},
    };
    // FFormats is indexed by TSqlSpan::Kind; the index values come from the enum's order.
    for (const Look &look : looks)
        FFormats[look.Kind].setForeground(QColor(QLatin1String(dark ? look.Dark : look.Light)));
    FFormats[TSqlSpan::Keyword].setFontWeight(QFont::Bold);
    FFormats[TSqlSpan::Comment].setFontItalic(true);
}

void TSqlHighlighter::highlightBlock(const QString &ArgText)
{
    // The first block has state -1, which LineState turns into the empty state.
    TSqlLineState state = LineState(previousBlockState());
    for (const TSqlSpan &span : SqlLineSpans(ArgText, state, FPageLines))
        setFormat(static_cast<int>(span.Start), static_cast<int>(span.Length), FFormats[span.Type]);
    // When this number differs from the stored one, Qt highlights the next block again, so an
    // opened comment spreads downward.
    setCurrentBlockState(StateNo(state));
}

int TSqlHighlighter::StateNo(const TSqlLineState &ArgState)
{
    int no = ArgState.Type | (ArgState.InBlock ? BlockBit : 0);
    if (ArgState.Type == TSqlLineState::DollarBody) {
        // A tag seen before keeps its index, so an unchanged line gets the same number and the
        // spreading stops.
        qsizetype tag = FTags.indexOf(ArgState.Tag);
        if (tag < 0) {
            tag = FTags.size();
            FTags << ArgState.Tag;
        }
        no |= static_cast<int>(tag) << TagShift;
    }
    return no;
}

TSqlLineState TSqlHighlighter::LineState(int ArgNo) const
{
    TSqlLineState state;
    if (ArgNo < 0)
        return state;
    state.Type = static_cast<TSqlLineState::Open>(ArgNo & (BlockBit - 1));
    state.InBlock = (ArgNo & BlockBit) != 0;
    if (state.Type == TSqlLineState::DollarBody)
        state.Tag = FTags.value(ArgNo >> TagShift);
    return state;
}
