// How the results list copes with the rows of a very large run: adding them
// to a shown list, sorted or not, sorting them, and rendering them for the
// clipboard.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>

#include <memory>
#include <string>
#include <vector>

#include "output/aligned_text.h"
#include "shell/column_list_view.h"
#include "shell/results_model.h"

namespace {

using namespace tallyquill;

ResultsBatch Rows(std::size_t first, std::size_t count) {
    ResultsBatch batch{{QStringLiteral("/talks/deck.pptx")}, std::vector<ResultRow>(count)};
    for (std::size_t i = 0; i < count; ++i)
        batch.rows[i] = {0, "word" + std::to_string(first + i), std::int64_t(first + i)};
    return batch;
}

// A results list on screen, sortable by its headers as the window's is.
struct ShownList {
    ShownList() {
        model->SetLayout(ResultsModel::Layout::SeparateCounts);
        view->SortRowsOnHeaderClicks();
        view->setModel(model.get());
        view->resize(520, 169);
        view->show();
        QApplication::processEvents();
    }
    std::unique_ptr<ResultsModel> model = std::make_unique<ResultsModel>();
    std::unique_ptr<ColumnListView> view = std::make_unique<ColumnListView>();
};

// Rows reach the list in batches, with the event loop running in between, as
// they do from a counting run; the second argument, when 1, sorts the list
// by count, descending, before they come.
void AppendRowsToShownList(benchmark::State& state) {
    const std::size_t total = std::size_t(state.range(0));
    constexpr std::size_t kBatch = 50000;
    for (auto _ : state) {
        state.PauseTiming();
        auto list = std::make_unique<ShownList>();
        if (state.range(1) == 1) list->view->sortByColumn(2, Qt::DescendingOrder);
        ResultsModel* model = list->model.get();
        ColumnListView* view = list->view.get();
        std::vector<ResultsBatch> batches;
        for (std::size_t first = 0; first < total; first += kBatch) {
            batches.push_back(Rows(first, std::min(kBatch, total - first)));
        }
        state.ResumeTiming();

        for (ResultsBatch& batch : batches) {
            model->Append(std::move(batch));
            QApplication::processEvents();
        }
        view->scrollToBottom();
        QApplication::processEvents();
        benchmark::DoNotOptimize(model->rowCount());

        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(total));
}
BENCHMARK(AppendRowsToShownList)
    ->Args({100000, 0})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// A header click on a shown list of a million rows, by the column given
// (0 file, 1 word, 2 count), ascending, until the list is drawn again.
void SortShownList(benchmark::State& state) {
    ShownList list;
    list.model->Append(Rows(0, 1000000));
    QApplication::processEvents();
    for (auto _ : state) {
        list.view->sortByColumn(int(state.range(0)), Qt::AscendingOrder);
        QApplication::processEvents();
        state.PauseTiming();
        list.view->sortByColumn(-1, Qt::AscendingOrder);
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * 1000000);
}
BENCHMARK(SortShownList)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

void RenderRowsForClipboard(benchmark::State& state) {
    ResultsModel model;
    model.SetLayout(ResultsModel::Layout::SeparateCounts);
    model.Append(Rows(0, std::size_t(state.range(0))));
    for (auto _ : state) {
        const std::u16string text = RenderAlignedText(
            std::size_t(model.rowCount()), std::size_t(model.columnCount()),
            [&](std::size_t r, std::size_t c) { return model.Cell(int(r), int(c)).toStdU16String(); });
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(RenderRowsForClipboard)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
