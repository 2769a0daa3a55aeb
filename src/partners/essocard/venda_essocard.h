#pragma once
// The EssoCARD fueling sale: the programme's own terminal software runs beside the till and
// talks to it only through files in a shared exchange folder. For the fueling chosen on the
// pending-fuelings list the till writes one request line (ENVnnn.TMP, then moved to ENVnnn.TXT)
// and waits, its clock running, until the terminal leaves RESPnnn.TXT or the cashier aborts with
// the letter drawn for the wait. The answer is left for the list, which reads it and issues the
// coupon. TelaEssoCard holds the dialog's rules; TfrmEssoCard_Main shows them and runs its timers.
#include "common/valor.h"

#include <QString>

#include <cstdint>
#include <functional>

// The chosen fueling as the list shows it: the nozzle's sale code and its column texts.
struct AbastecimentoEssoCard {
    QString codigoVenda;   // the number typed to sell from the nozzle
    QString bico;          // column "Bico"
    QString volume;        // litres, three decimals, decimal comma
    QString preco;         // price per litre, three decimals
    QString total;         // amount, two decimals
};

// The request line (126 characters) of a fueling, or empty with the reason when a number does not
// fit its field (cut to its first digits it would be another nozzle, amount or totalizer); only
// the product code is given as the first six digits of its barcode, and refused (-1) when the
// barcode does not fit a 32-bit number.
QString MonteRequisicaoEssoCard(int32_t codigoVenda, int32_t codigoProduto, const QString& volume, const QString& preco,
                                const QString& total, Valor encerranteAtual, int32_t sequencia, QString* erro = nullptr);
// The nozzle's sale code as the file names carry it (3 digits); empty when it has more.
QString SufixoArquivoEssoCard(int32_t codigoVenda);
// The product code of the request: the whole part of the barcode of the nozzle's product; 0 when
// that product cannot be read, -1 when the barcode does not fit a 32-bit number.
int32_t CodigoProdutoEssoCard(int32_t indiceProduto);

class TelaEssoCard {
public:
    // pasta: the exchange folder with its trailing separator; sequencia: the run's sequence.
    TelaEssoCard(const AbastecimentoEssoCard& abastecimento, QString pasta, int32_t& sequencia);

    // Labels.
    QString Bico() const;
    QString Volume() const;
    QString Valor() const;
    QString Tempo() const;
    QString Tecla() const { return tecla_; }
    bool pnOKVisivel() const { return ok_; }

    // The clock, every second.
    void TimerTimer() { ++segundos_; }
    // The start-up timer, once: the checks and the request written; false (the dialog closes
    // with -1) when the exchange cannot start.
    bool StartUpTimer();
    // Every 100 ms while waiting: true once the wait ended (resultado() tells how).
    bool verifiqueResposta();
    // A typed key: the abort letter asks the cashier and, on yes, ends the wait.
    void FormKeyPress(QChar tecla);
    bool aguardando() const { return aguardando_; }
    // 0 while open, 1 answered, -1 failed or aborted.
    int resultado() const { return resultado_; }

    // The abort letter is drawn at creation; tests fix it.
    void definaTecla(QChar letra) { tecla_ = QString(letra); }

private:
    QString arquivo(const char* prefixo, const char* extensao) const;
    bool falhe(const QString& mensagem);

    AbastecimentoEssoCard a_;
    QString pasta_;
    int32_t& sequencia_;
    QString tecla_, sufixo_;
    int segundos_ = 0;
    bool aguardando_ = false, abortar_ = false, ok_ = false;
    int resultado_ = 0;
};

// The checks of the sale and the dialog shown; true when the terminal answered (the answer is
// then in the folder). turno: the register chosen on the open-registers list (0 none);
// listaCaixas: whether that list is open.
bool VendaEssoCard(const AbastecimentoEssoCard& abastecimento, const QString& pasta, int32_t& sequencia, bool listaCaixas,
                   int32_t turno);
