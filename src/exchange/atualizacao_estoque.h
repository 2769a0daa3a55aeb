#pragma once
// The stock and balance update: the back office's product stock and customer balances as of a
// date (POSICAO.PEMU), with every sale the till stored since that date replayed on top of them,
// into the product, tank and customer records. Each record file is rewritten whole in one rename.
#include <QString>
#include <QStringList>

#include <functional>

struct ResultadoEstoque {
    bool executado = false;
    int produtos = 0, clientes = 0;  // records that took a figure of the position file
};

struct OpcoesAtualizacaoEstoque {
    bool mensagens = true;             // the operator's run; the unattended one shows nothing of its own
    bool medicaoNoFechamento = false;  // the tanks are measured at the shift closing: their stock is left alone
    // The record files (by name) a stopped run already rewrote: left as they are, since the tanks'
    // stock takes the sales off what it holds. Each file rewritten is told as it is done.
    QStringList jaGravados;
    std::function<void(const QString& arquivo)> gravado;
};

ResultadoEstoque AtualizeEstoqueESaldo(const QString& pasta, const OpcoesAtualizacaoEstoque& opcoes = {});

// The unattended run the back office asks for with ATUALIZA.POS in the share folder: once its
// manifest vouches for the export, no other terminal has a sale open and this one holds the
// data-update lock, the marker goes and the update runs on the share folder without messages of
// its own. The marker and its manifest are looked at again once the lock is held: another till
// may have taken the position meanwhile, and the back office may have begun the next one. The
// caller's activity caption is given while it runs; the run itself is the stock update unless a
// test hands its own (with the options it must pass on). The run is noted before the marker goes:
// a noted run this till did not finish is run once more first, without the files it had already
// rewritten, or given up with its message when it was already run once more. True when it ran.
using ExecucaoPosicao = std::function<void(const QString& origem, const OpcoesAtualizacaoEstoque& opcoes)>;
bool AtualizeEstoquePorMarcador(const std::function<void(bool emAndamento)>& atividade = {},
                                const ExecucaoPosicao& execucao = {});
