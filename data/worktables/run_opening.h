// The opening of a dialog that collects into a work-table run: what earlier runs left is cleaned
// up, and the dialog's run is begun when its table can be had at once.
#pragma once

namespace vem::data {

class WorkTableRun;

//! Deletes the rows that this workstation's earlier runs left (WorkTableRun::cleanUpUnfinished:
//! at most UnfinishedRuns::waitBudgetMs, its one warning at most), then begins `run` when its
//! table answers within what is left of that time. Another session holding the table (LOCK
//! TABLES, an index being built) leaves the run without a key, silently: the dialog opens with
//! nothing to show, and its collection begins the run once the table is free. True when begun.
//! Throws what begin() throws once the table answered.
bool beginRunAtOpening(WorkTableRun& run);

} // namespace vem::data
