// The card roads of the demonstration station: its settings, its card payment forms, and the
// simulated dial-up manager started with the till.
#include "common/caminhos.h"
#include "common/config_ini.h"
#include "common/estado.h"
#include "common/pastas_estacao.h"
#include "common/processos.h"
#include "data/records/registros_ordenados.h"
#include "payment/tef/configuracao_tef.h"
#include "registry/formas/formas_pagamento.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <memory>

namespace {

std::unique_ptr<QProcess>& programa() {
    static std::unique_ptr<QProcess> p;
    return p;
}

bool gerenciadorVivo() {
    return ProcessoDoArquivoVivo(caminho(PastaGerenciadorTEFSimulado(), QStringLiteral("GERENCIADOR.PID")));
}

// The demonstration's card forms, after the ones the master data brings: debit and credit through
// the dedicated TEF (communication 1) and through the dial-up TEF_DIAL manager (communication 2).
bool crieFormasCartao() {
    struct Forma {
        int32_t indice;
        const char* descricao;
        int tipo, operacao, comunicacao;
    };
    const Forma formas[] = {
        {6, "TEF DEBITO", 8, 2, 1},
        {7, "TEF CREDITO", 8, 1, 1},
        {8, "REDECARD DEBITO", 4, 2, 2},
        {9, "REDECARD CREDITO", 4, 1, 2},
    };
    for (const Forma& f : formas) {
        RegFormaPagamento r;
        if (ReturnFormaPagamento_ByIndex(f.indice, r)) continue;
        LimpeRegistroFormaPagamento(r);
        r.grave<"INDEXFIELD">(f.indice);
        r.grave<"CODIGOPEMU">(f.indice);
        r.grave<"CODIGOID">(f.indice);
        r.grave<"DESCRICAO">(QString::fromLatin1(f.descricao));
        r.grave<"DESCRICAOFISCAL">(QString::fromLatin1(f.descricao));
        r.grave<"TIPO">(f.tipo);
        r.grave<"OPERACAO">(f.operacao);
        r.grave<"COMUNICACAO">(f.comunicacao);
        r.grave<"PRAZO">(f.operacao == 1 ? 30 : 1);
        r.grave<"NAOACEITATROCO">(true);
        r.grave<"MULTIPLICADORFIDELIDADE">(Valor::deInteiro(1));
        if (GraveFormaPagamento(r) != ResultadoGravacao::Ok) return false;
    }
    return true;
}

}  // namespace

bool GraveConfiguracaoTEFDemo(const QString& pastaEstacao) {
    QStringList ini;
    const QString arquivo = caminho(pastaEstacao, QStringLiteral("CONFIG.INI"));
    if (!CarregueINI(arquivo, ini)) NovoINI(arquivo, ini);
    const QString dedicada = QString::fromLatin1(SecaoTEFDedicada), discada = QString::fromLatin1(SecaoTEFDiscada);
    if (LeiaINI(dedicada, QStringLiteral("SITEF_Ativo"), ini).isEmpty() && LeiaINI(discada, QStringLiteral("Tef_Ativo"), ini).isEmpty()) {
        const QList<QPair<QString, QPair<QString, QString>>> chaves = {
            {dedicada, {"SITEF_Ativo", "S"}},         {dedicada, {"SITEF_IPServidor", "127.0.0.1"}},
            {dedicada, {"SITEF_CodigoLoja", "00000000"}}, {discada, {"Tef_Ativo", "S"}},
            {discada, {"Tef_Timeout", "8"}},          {discada, {"Tef_CopiasComprovante", "2"}},
            {discada, {"Tef_Redecard_ON", "S"}},      {discada, {"Tef_VisaNet_ON", "S"}},
            {discada, {"Tef_TecBan_ON", "S"}},        {discada, {"Tef_Gerenciador", "SIMULADOR"}},
        };
        for (const auto& [secao, chave] : chaves) GraveINI(secao, chave.first, chave.second, ini);
        if (!SalveINI(ini)) return false;
    }
    // The forms go into the station's own data folder.
    PastasDaEstacao pastas(pastaEstacao);
    return QDir().mkpath(frmMain().PastaDados) && crieFormasCartao();
}

QString PastaGerenciadorTEFSimulado() { return comBarra(caminho(frmMain().PastaDados, QStringLiteral("TEF_SIMULADO"))); }

bool IniciarGerenciadorTEFSimulado(const QString& programaGerenciador) {
    const ConfiguracaoTEF& c = configuracaoTEF();
    if (!c.TEFDiscadaAtiva || !c.GerenciadorSimulado) return true;
    if (gerenciadorVivo()) return true;
    QStringList argumentos{QStringLiteral("--pasta"), PastaGerenciadorTEFSimulado()};
    QStringList servidas;
    for (const GerenciadorTEF& g : {GerenciadorFixo(2), GerenciadorFixo(3), GerenciadorFixo(4), c.Redecard, c.VisaNet, c.TecBan}) {
        if (servidas.contains(g.req)) continue;
        servidas << g.req;
        QDir().mkpath(g.req);
        QDir().mkpath(g.resp);
        argumentos << QStringLiteral("--req") << g.req << QStringLiteral("--resp") << g.resp;
    }
    auto p = std::make_unique<QProcess>();
    PrepareProcessoFilho(*p);
    p->setProgram(!programaGerenciador.isEmpty() ? programaGerenciador
                                                 : caminho(QCoreApplication::applicationDirPath(), QStringLiteral("pdv-tef-discado")));
    p->setArguments(argumentos);
    p->start();
    if (!p->waitForStarted(5000)) return false;
    programa() = std::move(p);
    return true;
}

void PararGerenciadorTEFSimulado() {
    std::unique_ptr<QProcess>& p = programa();
    if (!p) return;
    EncerreProcesso(*p);
    p.reset();
}
