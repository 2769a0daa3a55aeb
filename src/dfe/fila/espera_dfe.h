#pragma once
// The station's wait for its queued document: the row read every 2 seconds for up to 30 seconds
// (SAT, NFC-e) or 60 seconds (NF-e) until the spooler or the transmitter set a final status; an
// issued status whose number is not written yet (the status and the number are separate
// commits) is read again a second apart, up to ten more times. At a test's scale the limits shrink
// (common/escala_janelas.h), never below the transmitter's run they wait for.
#include <QString>

#include <cstdint>
#include <functional>

struct LeituraEsperaDFe {
    int32_t cupom = 0, cupomTimeOut = 0;
    int status = 0;
    int32_t numero = 0;
    QString xmlRetorno, chave, mensagemErro;
    QString dono;  // TIMEOUT_OWNER: set once the row was declared timed out
    QString spooler;  // NOME_SPOOLER: the PDV server whose queue holds it
};

class EsperaDocumentoDFe {
public:
    // SemServidor: the PDV server stopped answering while the row was still in its queue (its
    // listener refuses the station twice, a second apart); the outcome is as unknown as after a
    // wait that ran out, but the operator learns it in seconds.
    enum class Resultado { Emitido, Falha, SemResposta, SemServidor };
    using Leitor = std::function<bool(int32_t id, LeituraEsperaDFe& leitura)>;
    using Pausa = std::function<void(int milissegundos)>;

    // `tipo` is the document's kind; the reader and the pause default to the server row and
    // AguardeMilissegundos.
    explicit EsperaDocumentoDFe(int tipo, Leitor leitor = {}, Pausa pausa = {});
    // Its default look at the server reads its own row.
    EsperaDocumentoDFe(const EsperaDocumentoDFe&) = delete;
    EsperaDocumentoDFe& operator=(const EsperaDocumentoDFe&) = delete;

    Resultado aguarde(int32_t id);
    // The first stage alone with another end: reads until `pronto` holds of the row (true), the
    // time runs out or the server is found gone (false; servidorCaiu() tells which).
    bool aguardeAte(int32_t id, const std::function<bool(const LeituraEsperaDFe&)>& pronto);
    bool servidorCaiu() const { return servidorCaiu_; }
    const LeituraEsperaDFe& leitura() const { return leitura_; }
    int leituras() const { return leituras_; }
    // Progress from 0 to 100 after each read of the first stage.
    std::function<void(int)> progresso;
    // Whether the PDV server answers; asked after each read that finds the row still queued.
    // Defaults to DFe_ServidorPDVAtende on the row's server; empty: never asked.
    std::function<bool()> servidorAtende;
    static constexpr int IntervaloConfirmacaoServidorMs = 1000;

    static constexpr int IntervaloMs = 2000;
    static constexpr int IntervaloNumeroMs = 1000;
    static constexpr int LeiturasNumero = 10;
    int limiteMs() const { return limiteMs_; }

private:
    bool leia(int32_t id);
    int limiteMs_;
    Leitor leitor_;
    Pausa pausa_;
    LeituraEsperaDFe leitura_;
    int leituras_ = 0;
    bool servidorCaiu_ = false;
};

// The row as the station's wait reads it; false when it cannot be read.
bool DFe_LeiaRetornoEstacao(int32_t id, LeituraEsperaDFe& leitura);
// True when the PDV server's listener takes a connection within `esperaMs` (nothing is sent).
// A station that does not reach it by TCP judges by the server's sign of life in the database
// (server/links/vida_servidor.h): false only when the named server's rows are there and nobody
// holds them; true when no server of that name ever held them (nothing to judge by).
bool DFe_ServidorPDVAtende(const QString& spooler, int esperaMs = 800);
