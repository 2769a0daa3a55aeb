#include "partners/correntista/demo_cartoes.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/config_ini.h"
#include "common/pastas_estacao.h"
#include "common/estado.h"
#include "common/lista_controle.h"
#include "common/verificacao_constantes.h"
#include "partners/cartaoproprio/cartao_proprio.h"
#include "partners/correntista/biblioteca_varnel.h"
#include "partners/exports/exportacao_terceiros.h"
#include "printers/configuracao_ecf.h"
#include "printers/simulador/ecf_simulado.h"
#include "registry/formas/formas_pagamento.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool crieLinhasSeFaltar(const QString& arquivo, const QStringList& linhas) {
    if (QFileInfo::exists(arquivo)) return true;
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    return SaveFileFromStringList(arquivo, linhas);
}

bool crieForma(int32_t indice, int32_t codigoPemu, const QString& descricao) {
    RegFormaPagamento r;
    if (ReturnFormaPagamento_ByIndex(indice, r)) return true;
    r.grave<"INDEXFIELD">(indice);
    r.grave<"CODIGOPEMU">(codigoPemu);
    r.grave<"CODIGOID">(indice);
    r.grave<"DESCRICAO">(descricao);
    r.grave<"DESCRICAOFISCAL">(descricao);
    r.grave<"TIPO">(7);
    r.grave<"NAOACEITATROCO">(true);
    r.grave<"MULTIPLICADORFIDELIDADE">(Valor::deInteiro(1));
    if (GraveFormaPagamento(r) != 0) return false;
    ECFSimulado(PastaECFSimulado()).programaFormaPagamento(descricao);
    return true;
}

}  // namespace

bool CrieCartoesParceirosDemo(const QString& pasta) {
    {
        PastasDaEstacao pastas(pasta);
        if (!crieForma(FormaDemoEssoCard, 97, QStringLiteral("ESSOCARD")) ||
            !crieForma(FormaDemoCartaoProprio, 98, QStringLiteral("CARTAO PROPRIO")))
            return false;
        // The pinpad holds the card of TRANSPORTADORA RIO SUL (back-office code 9002); PIN 1234.
        const QString simulador = caminho(frmMain().PastaPDV, QString::fromLatin1(PastaSimuladorVarnel));
        if (!crieLinhasSeFaltar(simulador + QStringLiteral("PINPAD.TXT"), {"CARTAO=6036000011112222", "SENHA=1234"}) ||
            !crieLinhasSeFaltar(simulador + QStringLiteral("CARTOES.TXT"), {"6036000011112222|1234|9002|5000,00|PO"}) ||
            !crieLinhasSeFaltar(simulador + QStringLiteral("REQUISICOES.TXT"), {"778899|9002|800,00"}) ||
            !crieLinhasSeFaltar(simulador + QStringLiteral("TICKETS.TXT"),
                          {"1000000000017|50,00|9002|DISPONIVEL", "1000000000025|30,00|9002|DISPONIVEL",
                           "1000000000033|20,00|9002|DISPONIVEL"}) ||
            !crieLinhasSeFaltar(simulador + QStringLiteral("FALHAS.INI"), {"; Pinpad, Cartao ou o nome da funcao do ERP = recusa, silencio ou lixo"}))
            return false;
        // The customer voucher goes through the distributor's card, not the fleet's on-line account.
        if (!SalveListaComControle({QStringLiteral("OP66_CFG_NovaContaCorrenteClientes=F"),
                                    QStringLiteral("OP66_PermitirTransacoesOFFLINE=F"),
                                    QStringLiteral("OP66_HabilitarOperacoesDeSaque=T")},
                                   caminho(frmMain().PastaDados, QStringLiteral("WC6169066.PEMU")),
                                   ConstantesVerificacao::ListaOpcoesP1, ConstantesVerificacao::ListaOpcoesP2))
            return false;
        if (!crieLinhasSeFaltar(caminho(frmMain().PastaDados, QString::fromLatin1(ArquivoParametrosCartaoProprio)),
                          {"IP=127.0.0.1", "PORTA=9100", "VENCIMENTO=10/01/2030"}))
            return false;
        if (!TfrmExportacaoDeDadosSistemaTerceiro::CompleteConfiguracaoDemo(
                caminho(frmMain().PastaDados, QStringLiteral("INTEGRACAO_TERCEIROS.INI")),
                {QStringLiteral("TIPO=1"), QStringLiteral("UNIDADE_NEGOCIO=1"),
                 QStringLiteral("DESCRICAO_CARTAO_PROPRIO=CARTAO PROPRIO")}))
            return false;
    }
    QDir().mkpath(caminho(pasta, QStringLiteral("ESSOCARD/SIMULADOR")));
    QStringList config;
    if (!CarregueINI(caminho(pasta, QStringLiteral("CONFIG.INI")), config) ||
        !GraveINI(QStringLiteral("Varnel - Configuracoes"), QStringLiteral("Ativo"), QStringLiteral("S"), config) ||
        !GraveINI(QStringLiteral("EssoCard - Configuracoes"), QStringLiteral("Ativo"), QStringLiteral("S"), config) ||
        !GraveINI(QStringLiteral("EssoCard - Configuracoes"), QStringLiteral("Pasta comunicacao"),
                  QDir(caminho(pasta, QStringLiteral("ESSOCARD"))).absolutePath() + u'/', config) ||
        !SalveINI(config))
        return false;
    return true;
}

QStringList GuiaCartoesParceirosDemo(const QString& pasta) {
    if (!QFileInfo::exists(caminho(pasta, QStringLiteral("ESSOCARD")))) return {};
    const QString essocard = QDir(caminho(pasta, QStringLiteral("ESSOCARD"))).absolutePath();
    return {QStringLiteral("Cartão da distribuidora (Varnel): identifique o cliente 1001 (F10), feche com a forma 5 VALE"),
            QStringLiteral("  CLIENTE: a janela pede CORRENTISTA (cartão no pinpad simulado, senha lida de"),
            QStringLiteral("  DATA/PDV/VARNEL/SIMULADOR/PINPAD.TXT; placa e odômetro obrigatórios, F4 autoriza),"),
            QStringLiteral("  REQUISIÇÃO (número 778899, F4) ou TICKET (placa informada; tickets 1000000000017,"),
            QStringLiteral("  1000000000025, 1000000000033 no campo, Enter cada um, F4). O ERP simulado guarda as"),
            QStringLiteral("  transações em TRANSACOES.TXT e cada chamada em JORNAL.TXT; FALHAS.INI ali recusa,"),
            QStringLiteral("  silencia ou embaralha uma chamada (ex.: SP_TOTVS_GereAutorizacaoValor=recusa)."),
            QStringLiteral("Cartão próprio: a forma 15 CARTAO PROPRIO; o VOVEV.EXE simulado ao lado do pdv aprova até"),
            QStringLiteral("  R$ 1000,00 (VOVEV_SIMULADO.INI na pasta do programa: Resposta=recusa, silencio ou lixo)."),
            QStringLiteral("EssoCARD: inicie o terminal simulado com  pdv-essocard-simulado --pasta ") + essocard,
            QStringLiteral("  e, na lista de abastecimentos do \"Cupom automático\" da Seleção de Caixa, E sobre um"),
            QStringLiteral("  abastecimento: a transação espera a resposta (a letra mostrada aborta); o cupom sai na forma"),
            QStringLiteral("  14 ESSOCARD. ESSOCARD/SIMULADOR/ESSOCARD.INI Resposta=recusa, silencio ou lixo.")};
}
