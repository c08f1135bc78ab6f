/*
 * Loads a saved portfolio into one SavedSet and adds up its totals. Read failures leave as
 * csv::ToolError with the base name in front.
 */
#include "html/saved_set.h"

#include "csv/errors.h"
#include "csv/portfolio_files.h"
#include "model/failure.h"
#include "storage/file_format.h"
#include "storage/file_names.h"

namespace sevranto::html {

SavedSet readSavedSet(const std::string& folder, const std::string& baseName) {
    csv::ReadOnlyFolder disk(folder);
    SavedSet set;
    set.name = baseName;
    try {
        FolderHold hold(disk, FolderAccess::ReadWithoutRecovery);
        csv::SavedPortfolio saved = csv::readSavedPortfolio(disk, baseName);
        // The inner try lets a market failure name the MKT file. The hold is still in force here,
        // so both reads fall under it.
        try {
            ItemReader mkt = openPortfolioFile(disk, baseName, "MKT");
            readMktFile(mkt, set.market);
        } catch (const Failure& f) {
            throw csv::ToolError{baseName + ".MKT: " + f.message};
        }
        set.header = saved.header;
        set.count = saved.count;
        set.stocks = saved.stocks;
    } catch (const Failure& f) {
        throw csv::ToolError{baseName + ": " + f.message};
    }
    return set;
}

Totals totalsOf(const SavedSet& set) {
    Totals t;
    for (int n = 1; n <= set.count; ++n) t.add(set.stocks[n]);
    return t;
}

}  // namespace sevranto::html
