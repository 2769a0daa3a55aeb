#pragma once
// What every maker's library stand-in shares: the one simulated fiscal printer, reached while the
// library holds its lock (SIMULADOR.LCK), as a port only one program opens at a time; the
// printer's state is read afresh when the library takes it.
#include "printers/simulador/ecf_simulado.h"

#include <QString>

#include <QByteArray>
#include <QList>
#include <QPair>

#include <memory>
#include <optional>

class LigacaoECFSimulado {
public:
    explicit LigacaoECFSimulado(const QString& pasta);
    ~LigacaoECFSimulado();
    LigacaoECFSimulado(const LigacaoECFSimulado&) = delete;
    LigacaoECFSimulado& operator=(const LigacaoECFSimulado&) = delete;
    ECFSimulado& impressora() { return *ecf_; }

protected:
    // False while another program holds the printer.
    bool conectada();
    // A command into the printer's journal, the fault switches acting as the library would: an
    // exception thrown (named after the library), a delay.
    FalhaComandoECF receba(const QString& comando, const char* biblioteca);
    // A reply as the noise switch leaves it (RuidoNaResposta).
    QByteArray comRuido(QByteArray resposta) const;
    // A reading's answer as the switches leave it, the true one kept for later calls: noise, or a
    // library that answers success without this call's answer (ruido "ANTERIOR": the answer of the
    // call before it, as a buffer left from that call; "OUTRO": the first answer it remembers of
    // another command; "VAZIO": an empty answer); nullopt for "INTOCADO", nothing written.
    std::optional<QByteArray> respostaLida(const QString& comando, const QByteArray& resposta);
    // The same for a text the library returns (no buffer: "INTOCADO" is an empty text too).
    QString textoLido(const QString& comando, const QString& resposta);
    // Writes the answer into the caller's buffer, never past its size (an empty answer: a zero
    // byte first); nothing for nullopt.
    static void escrevaResposta(QByteArray& buffer, const std::optional<QByteArray>& resposta);
    // The switches of a library that answers success and leaves its reply file as it was (the
    // earlier reading's, or none): "ANTERIOR", "OUTRO", "VAZIO" and "INTOCADO" for a file.
    bool semArquivoNovo() const;
    std::unique_ptr<ECFSimulado> ecf_;

private:
    int trava_ = -1;
    bool conectada_ = false;
    // The last answers written, oldest first, with their commands.
    QList<QPair<QString, QByteArray>> respostas_;
};
