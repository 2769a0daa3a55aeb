#pragma once
// The sales sync to the goals-management server (Sorvath): the PDV server asks the server which
// coupon it received last and posts the next batch of coupons with their items and payments and
// the master data they name. The server's address is CONFIG.INI's [Sorvath] "Servidor" (host and
// port; "localhost:8088" by default); in debug mode "ServidorTeste".
#include <QHash>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

class Conexao;
class QThread;

// Each call reads the server database through `conexao`, or the main thread's connection when none
// is given (a worker thread always gives its own).

// The coupon id after which the batch starts: the server's LAST_ID when it answered one of at
// least 1 000 000, else the coupons' generator less 30 000. Nothing when the server did not
// answer, or answered without a LAST_ID number: where to start is then unknown.
std::optional<int32_t> ReturnUltimoIdSorvath(Conexao* conexao = nullptr);
// When the sync first saw each coupon of a shift still open, on the monotonic counter of its
// process: a coupon's age is counted from then, since the selling till's stamp is another clock.
using PrimeiraVistaCupons = QHash<int32_t, qint64>;

// Builds the batch of at most `lote` coupon ids (coupons of a shift still open held back until
// `idadeMinutos` after the sync first saw them, in `vistos`; without it, as seen just now) into
// `linhas` and posts it; the number of coupons when the server took it, else 0 (nothing is posted
// when the LAST_ID request failed). A batch size or age of 0 or less means 50 and 30.
int SincronizeSorvath(QStringList& linhas, int lote, int idadeMinutos, Conexao* conexao = nullptr,
                      PrimeiraVistaCupons* vistos = nullptr);
// The payload of the coupons after `inicio` (the same building, without the post); the number of
// coupons it holds.
int MonteLoteSorvath(QStringList& linhas, int32_t inicio, int lote, int idadeMinutos, Conexao* conexao = nullptr,
                     PrimeiraVistaCupons* vistos = nullptr);

// The sync run on a thread of its own with its own connection to the server database, so its
// posts (up to 20 + 60 s) hold nothing of the PDV server's pass. One run at a time.
class SincronismoSorvathParalelo {
public:
    SincronismoSorvathParalelo();
    // Waits for a run still going.
    ~SincronismoSorvathParalelo();
    // Starts a run; false when one is still going.
    bool inicie(int lote, int idadeMinutos);
    bool rodando() const;
    // The coupons the server took in the run that ended, given once; nothing while a run goes on
    // or when none ended since the last call.
    std::optional<int> resultado();

private:
    std::unique_ptr<QThread> thread_;
    std::atomic<bool> terminou_{false};
    std::atomic<int> cupons_{0};
    PrimeiraVistaCupons vistos_;  // only the run's thread touches it, one run at a time
};
