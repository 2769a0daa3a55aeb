#include "coupon/programacao_ecf.h"

#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "printers/estado_impressora_fiscal.h"
#include "printers/impfiscal.h"
#include "printers/tabelas_ecf.h"
#include "registry/arquivos_cadastros.h"
#include "registry/formas/formas_pagamento.h"

#include <QStringList>

namespace {

uint16_t portaProgramacao() { return uint16_t(frmMain().PortaECF); }

// The names of the live forms other than cash, in file order, each cut to its family's length;
// false when the file could not be opened.
bool nomesFormasProgramacao(int maximo, int largura, QStringList& nomes) {
    nomes.clear();
    const FimVarredura fim = VarraArquivo<LayoutFormaPagamento>(
        ArquivoDados(ArquivoFormasPagamento), [&](const RegFormaPagamento& f, int64_t) {
            const QString nome = f.leia<"DESCRICAOFISCAL">().trimmed();
            if (f.leia<"DELETED">() || nome.startsWith(QLatin1String("DINHEIRO"))) return false;
            nomes << nome.left(30).left(largura);
            return nomes.size() >= maximo;
        });
    if (fim == FimVarredura::ErroLeitura)
        MostreMensagem(QStringLiteral("Erro de leitura em disco no arquivo de formas de pagamento!"));
    return fim != FimVarredura::SemArquivo;
}

bool programeTotalizador(const QString& texto) {
    QString erro;
    return ImpFiscal_ProgramaDepartamentos(portaProgramacao(), texto, erro) == 0 && erro.isEmpty();
}

bool leiaTotalizadores() {
    QString retorno;
    return ImpFiscal_LeTotalizadoresNaoFiscais(portaProgramacao(), retorno) == 0;
}

bool programeFormas(const QString& texto) {
    QString retorno;
    return ImpFiscal_ProgramaFormaPagamento(portaProgramacao(), texto, retorno) == 0;
}

// Families 1 and 10: "DINHEIRO|NAME|NAME...".
bool formasSeparadasPorBarra(int maximo) {
    if (frmMain().PortaECF == 0) return true;
    QStringList nomes;
    if (!nomesFormasProgramacao(maximo, 16, nomes)) return false;
    return programeFormas((QStringList{QStringLiteral("DINHEIRO")} + nomes).join(u'|'));
}

}  // namespace

bool& ProgramarTotalizadoresNaoFiscaisECF() {
    static bool programar = false;
    return programar;
}

bool ECF_ProgrameTotalizadoresNaoFiscais_Modelo2() {
    if (frmMain().ModeloECF != 2) return false;
    if (!ProgramarTotalizadoresNaoFiscaisECF()) return true;
    if (!leiaTotalizadores()) return false;
    if (!programeTotalizador(QStringLiteral("&<<-SANGRIA->> -SANGRIA.      &<-SUPRIMENTO->+SUPRIMENTO.   ")))
        return false;
    ProgramarTotalizadoresNaoFiscaisECF() = false;
    return true;
}

bool ECF_ProgrameTotalizadoresNaoFiscais_Modelo9() {
    if (frmMain().ModeloECF != 9) return false;
    if (!ProgramarTotalizadoresNaoFiscaisECF()) return true;
    if (!leiaTotalizadores()) return false;
    QString texto;
    if (ECF_CodigoNaoFiscal(QStringLiteral("SANGRIA")).isEmpty())
        texto += QStringLiteral("&") + AlinheTextoEsquerda(QStringLiteral("SAIDAS"), 14) + QStringLiteral("-") +
                 AlinheTextoEsquerda(QStringLiteral("SANGRIA"), 14);
    if (ECF_CodigoNaoFiscal(QStringLiteral("SUPRIMENTO")).isEmpty())
        texto += QStringLiteral("&") + AlinheTextoEsquerda(QStringLiteral("ENTRADAS"), 14) + QStringLiteral("-") +
                 AlinheTextoEsquerda(QStringLiteral("SUPRIMENTO"), 14);
    if (texto.isEmpty() || !programeTotalizador(texto)) return false;
    ProgramarTotalizadoresNaoFiscaisECF() = false;
    return true;
}

bool ECF_ProgrameTotalizadoresNaoFiscais_Modelo10() {
    if (frmMain().ModeloECF != 10) return false;
    if (!leiaTotalizadores() || frmMain().TotalizadoresNaoFiscaisECF.Nomes.isEmpty()) return false;
    if (ECF_CodigoNaoFiscal(QStringLiteral("SANGRIA")).isEmpty() && !programeTotalizador(QStringLiteral("-SANGRIA")))
        return false;
    if (ECF_CodigoNaoFiscal(QStringLiteral("SUPRIMENTO")).isEmpty() && !programeTotalizador(QStringLiteral("+SUPRIMENTO")))
        return false;
    return true;
}

bool ECF_ProgrameFormasPagamento_Modelo2e5() {
    EstadoMain& m = frmMain();
    if (m.ModeloECF != 2 && m.ModeloECF != 5) return true;
    bool reducaoFeita = false;
    if (ImpFiscal_ReducaoZPendente(portaProgramacao(), reducaoFeita) != 0) return false;
    if (!reducaoFeita) return true;
    QString texto = QStringLiteral("S") + AlinheTextoEsquerda(QStringLiteral("=DINHEIRO"), 15);
    QStringList nomes;
    nomesFormasProgramacao(10, 14, nomes);
    for (const QString& nome : nomes) texto += QStringLiteral("S") + AlinheTextoEsquerda(QStringLiteral("=") + nome, 15);
    if (!programeFormas(texto)) return false;
    QString formas;
    if (Return_FormasPGTO(portaProgramacao(), formas) != 0) return false;
    return !formas.isEmpty();
}

bool ECF_ProgrameFormasPagamento_Modelo1() { return frmMain().ModeloECF == 1 && formasSeparadasPorBarra(10); }

bool ECF_ProgrameFormasPagamento_Modelo10() { return frmMain().ModeloECF == 10 && formasSeparadasPorBarra(18); }

bool ECF_ProgrameFormasPagamento_Modelo8() {
    if (frmMain().ModeloECF != 8) return false;
    if (frmMain().PortaECF == 0) return true;
    QStringList nomes;
    if (!nomesFormasProgramacao(16, 16, nomes)) return false;
    QString texto = QStringLiteral("DINHEIRO;");
    for (const QString& nome : nomes) texto += nome + ';';
    // The family answers nothing useful to this command.
    programeFormas(texto);
    return true;
}

bool AcerteArredondamentoECF() {
    const uint16_t porta = portaProgramacao();
    bool truncando = false;
    uint16_t lido = ImpFiscal_LeArredondamento(porta, truncando);
    if (lido != 0 || !truncando) {
        QString retorno;
        ImpFiscal_ProgramaArredondamento(porta, true, retorno, true);
        lido = ImpFiscal_LeArredondamento(porta, truncando);
    }
    ArredondamentoItensECF& a = estadoImpressoraFiscal().ArredondamentoItens;
    a = lido != 0 ? ArredondamentoItensECF::Desconhecido
        : truncando ? ArredondamentoItensECF::Truncamento
                    : ArredondamentoItensECF::Arredondamento;
    if (a != ArredondamentoItensECF::Truncamento)
        frmMain().SystemLog(a == ArredondamentoItensECF::Arredondamento
                                ? QStringLiteral("A impressora fiscal arredonda o valor dos itens e não aceitou truncar: "
                                                 "o valor de cada item segue o subtotal da impressora")
                                : QStringLiteral("A impressora fiscal (modelo ") + QString::number(frmMain().ModeloECF) +
                                      QStringLiteral(") não informa se trunca o valor dos itens: o valor de cada item "
                                                     "segue o subtotal da impressora"));
    return a != ArredondamentoItensECF::Arredondamento && (lido == 0 || lido == ResultadoECF::LeituraIndisponivel);
}

bool ProgrameImpressoraFiscalInicio() {
    EstadoMain& m = frmMain();
    if (m.PortaECF <= 0) return true;
    QString retorno;
    AcerteArredondamentoECF();
    if (estadoImpressoraFiscal().ArredondamentoItens == ArredondamentoItensECF::Arredondamento)
        TfrmMyTimerDialog::MostreDialogo(
            QStringLiteral("ATENÇÃO"),
            QStringLiteral("A impressora fiscal está programada para ARREDONDAR o valor dos itens e só aceita ser "
                           "programada para TRUNCAR após a redução Z.\r\rAté lá, o valor de cada item registrado "
                           "será o calculado pela impressora."),
            bdOk, mrOk, 0, 0, 0);
    switch (m.ModeloECF) {
    case 27: return ImpFiscal_VerificaElginIni();
    case 1: ECF_ProgrameFormasPagamento_Modelo1(); break;
    case 9:
        ECF_ProgrameFormasPagamento_Modelo2e5();
        Return_FormasPGTO(portaProgramacao(), retorno);
        ProgramarTotalizadoresNaoFiscaisECF() = true;
        ECF_ProgrameTotalizadoresNaoFiscais_Modelo9();
        break;
    case 10:
        ECF_ProgrameFormasPagamento_Modelo10();
        ECF_ProgrameTotalizadoresNaoFiscais_Modelo10();
        Return_FormasPGTO(portaProgramacao(), retorno);
        ECF_ProgrameTotalizadoresNaoFiscais_Modelo10();
        break;
    case 2: {
        if (ImpFiscal_LeTotalizadoresNaoFiscais(portaProgramacao(), retorno) != 0) break;
        for (const char* legenda : {"&<<-SANGRIA->>]", "-SANGRIA.]", "&<-SUPRIMENTO->]", "+SUPRIMENTO.]"})
            if (!retorno.contains(QLatin1String(legenda))) ProgramarTotalizadoresNaoFiscaisECF() = true;
        if (ProgramarTotalizadoresNaoFiscaisECF()) ECF_ProgrameTotalizadoresNaoFiscais_Modelo2();
        break;
    }
    default: break;
    }
    return true;
}

bool ProgrameImpressoraFiscalAposReducaoZ() {
    EstadoMain& m = frmMain();
    if (m.PortaECF <= 0) return true;
    QString retorno;
    bool programada = true;
    switch (m.ModeloECF) {
    case 8:
        programada = ECF_ProgrameFormasPagamento_Modelo8();
        programada = ImpFiscal_LeFormasPagamento(portaProgramacao(), retorno) == 0 && programada;
        break;
    case 9:
        programada = ECF_ProgrameFormasPagamento_Modelo2e5();
        ProgramarTotalizadoresNaoFiscaisECF() = true;
        // A printer that already has both totalizers answers false with nothing to do.
        if (!ECF_ProgrameTotalizadoresNaoFiscais_Modelo9() &&
            (ECF_CodigoNaoFiscal(QStringLiteral("SANGRIA")).isEmpty() ||
             ECF_CodigoNaoFiscal(QStringLiteral("SUPRIMENTO")).isEmpty()))
            programada = false;
        programada = ImpFiscal_LeFormasPagamento(portaProgramacao(), retorno) == 0 && programada;
        break;
    default: break;
    }
    // A printer that cannot tell is not a refusal.
    programada = AcerteArredondamentoECF() && programada;
    if (!programada)
        m.SystemLog(QStringLiteral("Programação do ECF (modelo ") + QString::number(m.ModeloECF) +
                    QStringLiteral(") após a Redução Z NÃO concluída!"));
    return programada;
}
