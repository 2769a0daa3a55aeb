#include "handheld/demo_pos.h"

#include "common/arquivos_opcoes.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/pastas_estacao.h"
#include "printers/configuracao_ecf.h"
#include "printers/simulador/ecf_simulado.h"
#include "registry/arquivos_cadastros.h"
#include "registry/formas/formas_pagamento.h"

#include <QStringList>

namespace {

// The two forms a sale leaves to the terminals with (no card transaction at the till): a coupon
// closed with them waits for a terminal, and the card the terminal reads replaces them.
bool CrieFormasPagamentoPOSDemo(const QString& pastaEstacao) {
    PastasDaEstacao pastas(pastaEstacao);
    ECFSimulado ecf(PastaECFSimulado());
    const struct {
        int32_t indice;
        const char* descricao;
        int operacao;
    } formas[] = {{FormaDemoPOSDebito, "PGTO POS DEBITO", 2}, {FormaDemoPOSCredito, "PGTO POS CREDITO", 1}};
    for (const auto& f : formas) {
        RegFormaPagamento existente;
        if (ReturnFormaPagamento_ByIndex(f.indice, existente)) continue;
        RegFormaPagamento r;
        r.grave<"INDEXFIELD">(f.indice);
        r.grave<"CODIGOPEMU">(f.indice);
        r.grave<"CODIGOID">(f.indice);
        r.grave<"DESCRICAO">(QString::fromLatin1(f.descricao));
        r.grave<"DESCRICAOFISCAL">(QString::fromLatin1(f.descricao));
        r.grave<"TIPO">(uint16_t(4));
        r.grave<"OPERACAO">(f.operacao);
        r.grave<"NAOACEITATROCO">(true);
        r.grave<"MULTIPLICADORFIDELIDADE">(Valor::deInteiro(1));
        if (GraveFormaPagamento(r) != 0) return false;
        // The fiscal printer names the form on the coupon.
        if (!ecf.programaFormaPagamento(QString::fromLatin1(f.descricao)).executado()) return false;
    }
    return true;
}

}  // namespace

bool CrieTerminaisDemo(const QString& pastaEstacao) {
    if (!CrieFormasPagamentoPOSDemo(pastaEstacao)) return false;
    const QString opcoes = caminho(pastaEstacao, QStringLiteral("DATA/WC6169779.PEMU"));
    const ArquivoOpcoes& formato = *ArquivoOpcoesPorNome(QStringLiteral("WC6169779.PEMU"));
    QStringList linhas = LeiaArquivoOpcoes(formato, opcoes).linhas;
    // The bridge; the terminals' card payments on the station's own card forms (3 CARTAO DEBITO,
    // 4 CARTAO CREDITO); the coupons the till leaves to them, on their own two forms; the prices
    // per payment form, which the station's simulated module answers.
    const QString demo[][2] = {{QStringLiteral("VERUZID_ENDERECOSERVIDOR_PHP"), QLatin1String(EnderecoPonteDemo)},
                               {QStringLiteral("VERUZID_MUDANCA_PPL_BOMBA_PRECO_DIFERENCIADO"), QStringLiteral("T")},
                               {QStringLiteral("VERUZID_FORMAPGPADRAO_DEBITO"), QStringLiteral("3")},
                               {QStringLiteral("VERUZID_FORMAPGPADRAO_CREDITO"), QStringLiteral("4")},
                               {QStringLiteral("VERUZID_PGTOCUPOM_DEBITO"), QString::number(FormaDemoPOSDebito)},
                               {QStringLiteral("VERUZID_PGTOCUPOM_CREDITO"), QString::number(FormaDemoPOSCredito)}};
    QStringList novas;
    for (const auto& [chave, valor] : demo)
        if (ReturnRestoItemPrefixo(linhas, chave + QLatin1Char('=')).trimmed().isEmpty())
            novas << chave + QLatin1Char('=') + valor;
    return novas.isEmpty() || GraveArquivoOpcoes(formato, opcoes, linhas + novas);
}
