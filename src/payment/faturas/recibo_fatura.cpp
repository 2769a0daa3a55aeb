#include "payment/faturas/recebimento_faturas.h"

#include "cash/caixas.h"
#include "cash/turnos.h"
#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/campos.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/extenso.h"
#include "common/impressoras_relatorio.h"
#include "common/texto.h"
#include "common/valores.h"
#include "registry/clientes/clientes.h"
#include "data/records/layouts_recebimentos.h"
#include "registry/arquivos_cadastros.h"
#include "registry/employees/funcionarios.h"
#include "registry/formas/formas_pagamento.h"

#include <QDir>

namespace {

constexpr int LarguraReciboFatura = 40;

QString esqRecibo(const QString& t, int n) { return AlinheTextoEsquerda(t, n); }
QString dirRecibo(const QString& t, int n) { return AlinheTextoDireita(t, n); }
QString centroRecibo(const QString& t) { return CentralizeTexto(t, LarguraReciboFatura); }
// The due date the detail copied from its invoice.
int32_t vencimentoReciboFatura(const RegFaturaRecibo& d) {
    int32_t dia = 0;
    memcpy(&dia, d.dados() + 36, sizeof dia);
    return dia;
}

QString totalRecibo(const char* rotulo, Valor v) {
    return dirRecibo(QString::fromLatin1(rotulo), 25) + dirRecibo(ValorToTextoMilhar(2, v), 15);
}

// A paragraph cut into pieces of the receipt's width, each trimmed.
void paragrafoRecibo(const QString& texto, QStringList& linhas) {
    for (qsizetype i = 0; i < texto.size(); i += LarguraReciboFatura)
        linhas << esqRecibo(texto.mid(i, LarguraReciboFatura).trimmed(), LarguraReciboFatura);
}

// "CHEQUES RECEBIDOS: " and each cheque with a bank: issuer, bank data, value and the day it is
// good for.
QString chequesRecibo(const QList<LinhaRecebimentoFatura>& cheques) {
    QString texto = QStringLiteral("CHEQUES RECEBIDOS: ");
    for (const LinhaRecebimentoFatura& ln : cheques) {
        const auto campo = [&](int n) { return ReturnCampo(n, DelimitadorCampos, ln.cheque).trimmed(); };
        const auto digitos = [&](int n) { return ReturnSoDigitos(campo(n)).toLongLong(); };
        if (digitos(1) <= 0) continue;
        const QString documento = ReturnSoDigitos(campo(0));
        if (CPFCNPJValido(documento))
            texto += (documento.size() > 11 ? QStringLiteral("CNPJ ") : QStringLiteral("CPF ")) + FormateCPFCNPJ(documento) + ' ';
        texto += QStringLiteral("BCO ") + IntToStrZeros(3, digitos(1)) + QStringLiteral(" AG ") + IntToStrZeros(4, digitos(2)) +
                 QStringLiteral(" C/C ") + campo(3) + QStringLiteral(" CHEQUE ") + campo(4) + QStringLiteral(" VALOR R$ ") +
                 ValorToTexto(TextoToValor(campo(5))) + QStringLiteral(" BOM PARA ") + ln.liberacao;
        texto = texto.trimmed() + QStringLiteral(". ");
    }
    if (texto.endsWith(QStringLiteral(". "))) texto.chop(2);
    return texto;
}

}  // namespace

QStringList LinhasReciboFatura(int32_t numero, const QList<LinhaRecebimentoFatura>& linhas) {
    QList<LinhaRecebimentoFatura> cheques;
    for (const LinhaRecebimentoFatura& ln : linhas)
        if (!ln.cheque.isEmpty()) cheques << ln;
    RegReciboFatura recibo;
    bool achado = false;
    VarraArquivo<LayoutReciboFatura>(ArquivoDados(QStringLiteral("W6169069REC.DAT")), [&](const RegReciboFatura& r, int64_t) {
        if (r.chave() == numero) recibo = r, achado = true;
        return achado;
    });
    if (!achado) {
        TfrmMyTimerDialog::MostreInformacao(QString::fromUtf8("Recebimento passado como parâmetro NÃO encontrado!"));
        return {};
    }
    const int32_t turno = recibo.leia<"COD_CAIXA">();
    QString caixa;
    RegCaixaTotal t;
    RegCaixa c;
    if (LeiaCaixaTotal(turno, t) && LeiaRegCaixa(t.leia<"CAIXA">(), c))
        caixa = c.leia<"DESCRICAO">().trimmed();
    else
        caixa = QStringLiteral("TURNO BD ") + QString::number(turno) + QString::fromUtf8(" NÃO ENCONTRADO");
    QString funcionario;
    RegFuncionario f;
    if (ReturnFuncionario_ByIndex(f, recibo.leia<"FUNCIONARIO">()))
        funcionario = f.leia<"NOME">().trimmed();
    else
        funcionario = QStringLiteral("FUNC. BD ") + QString::number(recibo.leia<"FUNCIONARIO">()) + QString::fromUtf8(" NÃO ENCONTRADO");
    QString cliente;
    RegCliente cl;
    if (ReturnCliente_ByIndex(cl, recibo.leia<"CLIENTE">()))
        cliente = cl.leia<"NOME">().trimmed();
    else
        cliente = QStringLiteral("CLIENTE BD ") + QString::number(recibo.leia<"CLIENTE">()) + QString::fromUtf8(" NÃO ENCONTRADO");

    const int w = LarguraReciboFatura;
    QStringList l;
    l << centroRecibo(QStringLiteral("RECIBO DE PAGAMENTO"));
    l << esqRecibo(DiaSerialToData(recibo.leia<"DATA">()), 20) + dirRecibo(QStringLiteral("N.") + IntToStrZeros(6, numero), 20);
    l << esqRecibo(QStringLiteral("TURNO  : ") + caixa, w) << esqRecibo(QStringLiteral("RESP.  : ") + funcionario, w)
      << esqRecibo(QStringLiteral("CLIENTE: ") + cliente, w);
    l << QString() << QString() << centroRecibo(QStringLiteral("FATURAS PAGAS")) << QString();
    Valor multa, juros;
    int faturas = 0;
    VarraArquivo<LayoutFaturaRecibo>(ArquivoDados(QStringLiteral("W6169069D.DAT")), [&](const RegFaturaRecibo& d, int64_t) {
        if (d.chave() != numero || d.leia<"DELETED">()) return false;
        l << esqRecibo(FormateNumeroComDV(d.leia<"NUMERO">()), 15) +
                 CentralizeTexto(DataToDDMMAA(DiaSerialToData(vencimentoReciboFatura(d))), 10) +
                 dirRecibo(ValorToTextoMilhar(2, d.leia<"VALOR">()), 15);
        multa += d.leia<"MULTA">();
        juros += d.leia<"JUROS">();
        ++faturas;
        return false;
    });
    if (multa > Valor()) l << totalRecibo("MULTA POR ATRASO R$", multa);
    if (juros > Valor()) l << totalRecibo("JURO POR ATRASO R$", juros);
    const Valor receber = recibo.leia<"VALOR_DEVIDO">(), recebido = recibo.leia<"VALOR_RECEBIDO">();
    l << totalRecibo("VALOR A RECEBER R$", receber) << QString();
    VarraArquivo<LayoutPagamentoRecibo>(ArquivoDados(QStringLiteral("W6169069P.DAT")), [&](const RegPagamentoRecibo& p, int64_t) {
        if (p.chave() != numero || p.leia<"DELETED">()) return false;
        QString forma = ReturnDescricaoFormaPagamento(p.leia<"FORMAPG">()).trimmed();
        if (forma.isEmpty())
            forma = QStringLiteral("FORMAPGTO ") + QString::number(p.leia<"FORMAPG">()) + QString::fromUtf8(" NÃO ENCONTRADA");
        l << esqRecibo(forma.left(20), 15) + CentralizeTexto(DataToDDMMAA(DiaSerialToData(p.leia<"DATA_LIBERACAO">())), 10) +
                 dirRecibo(ValorToTextoMilhar(2, p.leia<"VALOR">()), 15);
        return false;
    });
    l << totalRecibo("VALOR RECEBIDO R$", recebido);
    if (recebido > receber) l << totalRecibo("TROCO R$", recebido - receber);
    l << QString();
    if (!cheques.isEmpty()) paragrafoRecibo(chequesRecibo(cheques), l);
    l << QString() << QString();
    TExtenso extenso;
    extenso.setNumero(ValorToTexto(receber));
    paragrafoRecibo(QStringLiteral("RECEBEMOS DE ") + cliente + QStringLiteral(" O VALOR DE R$ ") + ValorToTextoMilhar(2, receber) +
                        QStringLiteral(" (") + extenso.Extenso() + QStringLiteral(") RELATIVO AO PAGAMENTO ") +
                        (faturas == 1 ? QStringLiteral("DA FATURA ACIMA RELACIONADA.")
                                      : QStringLiteral("DAS ") + QString::number(faturas) + QStringLiteral(" FATURAS ACIMA RELACIONADAS.")),
                    l);
    // Paid by cheque, the debt is settled only once the cheques clear.
    if (!cheques.isEmpty())
        paragrafoRecibo(cheques.size() == 1
                            ? QStringLiteral(" A QUITACAO DESTA DIVIDA SERA EFETIVADA SOMENTE APOS A COMPENSACAO DO CHEQUE ACIMA "
                                             "RELACIONADO.")
                            : QStringLiteral(" A QUITACAO DESTA DIVIDA SERA EFETIVADA SOMENTE APOS A COMPENSACAO DOS CHEQUES ACIMA "
                                             "RELACIONADOS."),
                        l);
    l << QString() << QString() << centroRecibo(QString(30, u'_')) << centroRecibo(funcionario);
    for (int i = 0; i < 7; ++i) l << QString();
    QStringList vias = l + l;
    while (!vias.isEmpty() && vias.last().trimmed().isEmpty()) vias.removeLast();
    return vias;
}

void ImprimaReciboFatura(int32_t numero, const QList<LinhaRecebimentoFatura>& pagamentos) {
    const QStringList linhas = LinhasReciboFatura(numero, pagamentos);
    if (linhas.isEmpty()) return;
    const QString pasta = caminho(frmMain().PastaDados, QStringLiteral("DOC"));
    QDir().mkpath(pasta);
    GraveArquivoTexto(caminho(pasta, QStringLiteral("PGTO FATURA N") + IntToStrZeros(8, numero) + QStringLiteral(".TXT")),
                      linhas.join(QStringLiteral("\r\n")));
    // The printer's answer is not looked at: the receipt is recorded and kept on disk.
    if (ImpressoraFiscalRelatorios* impressora = impressoraFiscalRelatorios())
        impressora->ImprimaRelatorioGerencial(linhas, frmMain().PortaECF);
}
