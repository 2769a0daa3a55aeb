#include "customers/valefrete/recibo_vale_frete.h"

#include "cash/caixas.h"
#include "cash/turnos.h"
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/dialogs/frmshowmemo_ecf.h"
#include "common/estado.h"
#include "common/texto.h"
#include "common/valores.h"
#include "coupon/cupom_registros.h"
#include "registry/clientes/clientes.h"
#include "customers/valefrete/arquivos_vale_frete.h"
#include "registry/employees/funcionarios.h"

namespace {

constexpr int LarguraRecibo = 40;

QString milRecibo(Valor v) { return ValorToTextoMilhar(2, v); }
QString E40(const QString& t) { return AlinheTextoEsquerda(t, LarguraRecibo); }
QString C40(const QString& t) { return CentralizeTexto(t, LarguraRecibo); }
QString brancoRecibo() { return ReturnEspacos(LarguraRecibo); }

// parte x 100 / todo with one decimal, the further decimals cut.
QString percentualRecibo(Valor parte, Valor todo) {
    if (todo.zero()) return QStringLiteral("0,0");
    return ValorToTextoMilhar(1, parte.vezes(Valor::deInteiro(100)).divididoPor(todo));
}

}  // namespace

void ImprimaCalculoFrete(QStringList& linhas, const RegCalculoFrete& c) {
    const auto linha = [&linhas](const char* rotulo, Valor v, const char* sinal = "") {
        linhas << AlinheTextoEsquerda(QString::fromLatin1(rotulo), 28) +
                      AlinheTextoDireita(milRecibo(v) + QString::fromLatin1(sinal), 12);
    };
    linhas << C40(QStringLiteral("----------- CALCULO REALIZADO ----------")) << QString();
    linha("VALOR MERCADORIA          R$", c.leia<"ValorMercadoria">());
    linha("PESO DE SAIDA             KG", c.leia<"PesoSaida">());
    linha("PESO DE CHEGADA           KG", c.leia<"PesoChegada">());
    linha("PRECO POR TONELADA        R$", c.leia<"PrecoTonelada">());
    linhas << QString();
    linha("TOLERANCIA                % ", c.leia<"Tolerancia">());
    linha("PESO DA QUEBRA            KG", c.leia<"PesoQuebra">());
    linha("PESO DE TOLERANCIA        KG", c.leia<"PesoTolerancia">());
    linhas << QString(LarguraRecibo, u'-');
    linha("VALOR BRUTO               R$", c.leia<"TotalBruto">());
    linhas << QString();
    linha("CLASSIFICACAO             R$", c.leia<"Classificacao">(), "+");
    linha("OUTRAS RECEITAS           R$", c.leia<"OutrasReceitas">(), "+");
    linha("ESTADIA                   R$", c.leia<"Estadia">(), "+");
    linha("QUEBRA                    R$", c.leia<"Quebra">(), "-");
    linha("ADIANTAMENTO              R$", c.leia<"Adiantamento">(), "-");
    linha("OUTRAS DESPESAS           R$", c.leia<"OutrasDespesas">(), "-");
    linhas << QString(LarguraRecibo, u'-');
    linha("VALOR LIQUIDO             R$", c.leia<"TotalLiquido">());
}

QStringList ReciboValeFrete(int32_t codigo) {
    RegValeFrete v;
    if (!ReturnValeFrete(codigo, v)) return {};
    QStringList l;
    const QString igual(LarguraRecibo, u'=');
    l << igual << C40(QStringLiteral("ENTRADA DE VALE-FRETE N.") + IntToStrZeros(6, codigo)) << igual;
    RegCaixaTotal turno;
    if (LeiaCaixaTotal(v.leia<"CODIGO_CAIXA">(), turno)) {
        RegCaixa caixa;
        const QString nome = LeiaRegCaixa(turno.leia<"CAIXA">(), caixa) ? caixa.leia<"DESCRICAO">().trimmed()
                                                                       : QStringLiteral("(NAO IDENTIFICADO)");
        l << AlinheTextoEsquerda(QStringLiteral("TURNO..: ") + nome, 30) + u'(' + DataToDDMMAA(DiaSerialToData(v.leia<"DATA">())) + u')';
    }
    QString responsavel;
    ReturnNomeFuncionario_ByIndex(v.leia<"FUNCIONARIO">(), responsavel);
    l << E40(QStringLiteral("RESP...: ") + responsavel.trimmed());
    RegCupom cupom;
    if (v.leia<"CUPOM">() > 0 && ReturnCupom_ByIndexField(cupom, v.leia<"CUPOM">()) && cupom.leia<"NUMERO_COO">() > 0) {
        const QString nome = cupom.leia<"CLIENTE_NOME">().trimmed(), placa = cupom.leia<"PLACA">().trimmed();
        if (!nome.isEmpty()) l << E40(QStringLiteral("CLIENTE: ") + nome);
        if (placa.size() > 1) l << E40(QStringLiteral("PLACA..: ") + placa);
        l << E40(QStringLiteral("CUPOM..: ") + IntToStrZeros(8, cupom.leia<"NUMERO_COO">()));
    } else {
        l << E40(QStringLiteral("CUPOM.: (NAO IDENTIFICADO)"));
    }
    l << QString(LarguraRecibo, u'-') << brancoRecibo();
    const Valor vales = v.leia<"VALOR_VALEFRETE">(), consumo = v.leia<"VALOR_CONSUMO">();
    const Valor troco = vales > consumo ? vales - consumo : Valor();
    const QString sete(7, u' ');
    l << E40(sete + QStringLiteral("VALE-FRETE: R$ ") + AlinheTextoDireita(milRecibo(vales), 10));
    l << E40(sete + QStringLiteral("CONSUMO...: R$ ") + AlinheTextoDireita(milRecibo(consumo), 10) + u'(' +
             percentualRecibo(consumo, vales) + QStringLiteral("%)"));
    l << E40(sete + QStringLiteral("TROCO.....: R$ ") + AlinheTextoDireita(milRecibo(troco), 10));
    l << brancoRecibo() << brancoRecibo();
    Valor corrido;
    for (const RegDocumentoValeFrete& d : DocumentosValeFrete(codigo)) {
        l << C40(QStringLiteral("====== VALE-FRETE NUMERO ") + IntToStrZeros(8, d.leia<"NUMERO">()) + QStringLiteral(" ======"));
        const QString controle = d.leia<"CODIGO_CONTROLE">().trimmed();
        if (!controle.isEmpty()) l << C40(u'(' + controle + u')');
        l << brancoRecibo();
        RegCliente empresa;
        QString nome = QStringLiteral("(NAO IDENTIFICADO)");
        int64_t codigoEmpresa = 0;
        if (ReturnCliente_ByIndex(empresa, d.leia<"EMPRESA">())) {
            nome = empresa.leia<"NOME">().trimmed();
            codigoEmpresa = empresa.leia<"CODIGO">().parteInteira();
        }
        l << E40(QStringLiteral("EMPRESA: ") + nome);
        l << E40(QStringLiteral("CODIGO.: ") + IntToStrZeros(13, codigoEmpresa));
        l << E40(QStringLiteral("EMISSAO: ") + DiaSerialToData(d.leia<"EMISSAO">()));
        if (d.leia<"TIPO">() == 0) l << E40(QStringLiteral("TIPO...: FRETE"));
        else if (d.leia<"TIPO">() == 1) l << E40(QStringLiteral("TIPO...: ADIANTAMENTO"));
        const Valor valor = d.leia<"VALOR">();
        l << E40(QStringLiteral("VALOR..: R$ ") + milRecibo(valor));
        corrido += valor;
        if (consumo >= corrido) {
            l << E40(QStringLiteral("CONSUMO: R$ ") + milRecibo(valor) + QStringLiteral(" (100,0%)"));
        } else {
            // A voucher after those that already paid the consumption: its share, never signed.
            Valor resto = consumo - (corrido - valor);
            if (resto < Valor()) resto = -resto;
            l << E40(QStringLiteral("CONSUMO: R$ ") + milRecibo(resto) + QStringLiteral(" (") + percentualRecibo(resto, valor) +
                     QStringLiteral("%)"));
        }
        l << brancoRecibo();
        RegCalculoFrete calculo;
        if (d.leia<"CALCULO">() > 0 && LeiaCalculo(d.leia<"CALCULO">(), calculo)) ImprimaCalculoFrete(l, calculo);
        l << brancoRecibo() << brancoRecibo();
    }
    if (troco > Valor()) {
        l << brancoRecibo() << E40(QStringLiteral("========== TROCO RELACIONADO ===========")) << brancoRecibo();
        for (const RegTrocoValeFrete& t : TrocosValeFrete(codigo)) {
            if (t.leia<"TIPO">() == 1) {
                l << AlinheTextoEsquerda(QStringLiteral("DINHEIRO"), 30) + AlinheTextoDireita(milRecibo(t.leia<"VALOR">()), 10);
            } else if (t.leia<"TIPO">() == 2) {
                l << AlinheTextoEsquerda(QStringLiteral("CHEQUE-TROCO PARA ") + DataToDDMMAA(DiaSerialToData(t.leia<"DEPOSITO">())), 28) +
                         AlinheTextoDireita(QStringLiteral("R$") + milRecibo(t.leia<"VALOR">()), 12);
                l << E40(QStringLiteral("  NUMERO ") + IntToStrZeros(6, t.leia<"NUMERO_CHEQUE">()) + QStringLiteral(", ") +
                         t.leia<"NOMEBANCO">().trimmed());
            }
        }
        l << QString(LarguraRecibo, u'-');
        l << AlinheTextoEsquerda(QStringLiteral("TOTAL EM TROCO"), 25) + AlinheTextoDireita(QStringLiteral("R$") + milRecibo(troco), 15);
    }
    l << brancoRecibo() << brancoRecibo() << brancoRecibo();
    l << C40(QString(30, u'-')) << C40(QStringLiteral("RESPONSAVEL")) << brancoRecibo();
    return l;
}

void ImprimaReciboValeFrete(int32_t codigo) {
    const QStringList linhas = ReciboValeFrete(codigo);
    if (linhas.isEmpty()) return;
    const QString arquivo = caminho(frmMain().PastaTemp, QStringLiteral("RECIBOVF_") + QString::number(frmMain().NumeroPDV) + QStringLiteral(".TXT"));
    if (!SaveFileFromStringList(arquivo, linhas)) return;
    TfrmShowMemo_ECF::MostreRelatorioArquivo(arquivo, QStringLiteral("RECIBO VALE-FRETE.TXT"), QStringLiteral("RECIBO DE VALE-FRETE"), false);
}
