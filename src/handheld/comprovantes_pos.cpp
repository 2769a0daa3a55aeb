#include "handheld/comprovantes_pos.h"

#include "common/extenso.h"
#include "common/texto.h"
#include "common/valores.h"
#include "handheld/pagina_terminal.h"

namespace {

constexpr int L = LarguraComprovantePOS;

QString Pre(const QString& texto) { return QStringLiteral("<pre>") + pagina::Esc(texto) + QStringLiteral("</pre>"); }
QString Vazia() { return QStringLiteral("<pre> </pre>"); }
QString Milhar(Valor v) { return ValorToTextoMilhar(2, v); }

}  // namespace

QStringList ComprovanteRecusaPOS(const QString& codigoResposta) {
    QStringList l{Pre(CentralizeTexto(QStringLiteral("Pagamento *NAO*"), L)),
                  Pre(CentralizeTexto(QStringLiteral("realizado!"), L))};
    if (!codigoResposta.isEmpty()) l << Pre(CentralizeTexto(QStringLiteral("Cod Sitef: ") + codigoResposta, L));
    for (int i = 0; i < 6; ++i) l << Vazia();
    return l;
}

QStringList ComprovanteDinheiroPOS(const DadosComprovanteDinheiro& d) {
    const QString recuo = QStringLiteral("      ");
    const auto linhaValor = [&](const QString& rotulo, Valor v) {
        return Pre(recuo + AlinheTextoEsquerda(rotulo, 18) + QStringLiteral("R$ ") + AlinheTextoDireita(Milhar(v), 8));
    };
    QStringList l{Pre(CentralizeTexto(QStringLiteral("PAGAMENTO EM DINHEIRO"), L)), Vazia(),
                  Pre(AlinheTextoEsquerda(d.nomeFantasia, L)),
                  Pre(AlinheTextoEsquerda(d.cnpj, 22) + AlinheTextoDireita(d.data + QLatin1Char(' ') + d.hora, 20)),
                  Vazia(),
                  Pre(CentralizeTexto(QStringLiteral("VENDEDOR(A) ") + d.vendedorLogin + QStringLiteral(" (") +
                                          d.vendedorCodigo + QLatin1Char(')'),
                                      L)),
                  linhaValor(QStringLiteral("BICO ") + d.bico + QStringLiteral(" (") + d.combustivel + QLatin1Char(')'),
                             d.valorAbastecimento)};
    if (d.valorPago != d.valorAbastecimento) {
        const Valor diferenca = d.valorPago - d.valorAbastecimento;
        l << linhaValor(diferenca > Valor() ? QStringLiteral("+ ACRESCIMO") : QStringLiteral("- DESCONTO"),
                        diferenca < Valor() ? -diferenca : diferenca)
          << linhaValor(QStringLiteral("= VALOR FINAL"), d.valorPago);
    }
    if (d.recebido > d.valorPago)
        l << Pre(QStringLiteral("      VALOR RECEBIDO    R$ ") + AlinheTextoDireita(Milhar(d.recebido), 8))
          << Pre(QStringLiteral("      TROCO             R$ ") + AlinheTextoDireita(Milhar(d.recebido - d.valorPago), 8))
          << Vazia();
    l << Pre(CentralizeTexto(QStringLiteral("AUT ") + QString::number(d.abastecimento) + QStringLiteral(" RV ") +
                                 IntToStrZeros(7, d.rv),
                             L))
      << Vazia() << Pre(QStringLiteral("\\barcode 3 34643476") + IntToStrZeros(8, d.abastecimento))
      << Pre(QStringLiteral(" Leia a barra no campo \"CODIGO\" do PEMUPDV"));
    for (int i = 0; i < 8; ++i) l << Vazia();
    return l;
}

namespace {

// A text in lines of the receipt's width, at least one.
QStringList Pedacos(const QString& texto) {
    QStringList l;
    for (qsizetype i = 0; i < texto.size(); i += L) l << Pre(texto.mid(i, L));
    if (l.isEmpty()) l << Pre(QString());
    return l;
}

QString NomeCombustivel(const QString& descricao) {
    if (TextoToInteiro(descricao.left(2)) <= 0) return descricao;
    const qsizetype branco = descricao.indexOf(QLatin1Char(' '));
    return (branco < 0 ? QString() : descricao.mid(branco + 1)).trimmed().left(20);
}

}  // namespace

QStringList ConfissaoDividaPOS(const DadosConfissaoDivida& d) {
    const QString regraIgual = Pre(ReplicateTexto(QStringLiteral("="), L));
    TExtenso extenso;
    extenso.setNumero(ValorToTexto(d.valorPago));
    QStringList l;
    for (int via = 0; via < 2; ++via) {
        const bool estabelecimento = via == 0;
        l << Pre(CentralizeTexto(QStringLiteral("CONFISSAO DE DIVIDA"), L))
          << Pre(CentralizeTexto(estabelecimento ? QStringLiteral("via do estabelecimento") : QStringLiteral("via do cliente"), L))
          << Pre(CentralizeTexto(QStringLiteral("RV ") + IntToStrZeros(7, d.rv), L)) << regraIgual
          << Pre(CentralizeTexto(QStringLiteral("*** ESTABELECIMENTO - CREDOR ***"), L)) << regraIgual;
        if (!d.razaoSocial.startsWith(d.nomeFantasia)) l << Pre(d.nomeFantasia);
        l << Pedacos(d.razaoSocial)
          << Pre(AlinheTextoEsquerda(d.cnpj, 22) + AlinheTextoDireita(d.data + QLatin1Char(' ') + d.hora, 20))
          << Pre(ReplicateTexto(QStringLiteral("-"), L))
          << Pre(AlinheTextoEsquerda(QStringLiteral("VENDEDOR(A): ") + d.vendedorLogin + QStringLiteral(" (") +
                                         d.vendedorCodigo + QLatin1Char(')'),
                                     L))
          << Pre(AlinheTextoEsquerda(QStringLiteral("AUTORIZACAO: ") + QString::number(d.abastecimento), L)) << Vazia()
          << regraIgual << Pre(CentralizeTexto(QStringLiteral("*** CLIENTE - DEVEDOR ***"), L)) << regraIgual
          << Pedacos((QStringLiteral("NOME FANTASIA: ") + d.clienteFantasia).left(60))
          << Pedacos((QStringLiteral("RAZAO SOCIAL : ") + d.clienteRazao).left(75));
        if (!d.clienteCPF.isEmpty())
            l << Pre(AlinheTextoEsquerda((QStringLiteral("CPF          : ") + d.clienteCPF).left(29), L));
        if (!d.clienteCNPJ.isEmpty())
            l << Pre(AlinheTextoEsquerda((QStringLiteral("CNPJ         : ") + d.clienteCNPJ).left(33), L));
        for (const auto& [rotulo, valor] : {std::pair{"PLACA        : ", d.placa}, {"HODOMETRO(km): ", d.km},
                                            {"REQUISICAO   : ", d.requisicao}})
            if (!valor.isEmpty()) l << Pre(AlinheTextoEsquerda(QLatin1String(rotulo) + valor, L));
        l << Vazia()
          << Pre(AlinheTextoEsquerda(QStringLiteral("VALOR DA VENDA"), 27) +
                 AlinheTextoDireita(QStringLiteral("R$ ") + ValorToTextoMilhar(2, d.valorPago), 15));
        const QString porExtenso = UpperCaseAcentuado(extenso.Extenso().trimmed()) + QLatin1Char('.');
        for (qsizetype i = 0; i < porExtenso.size(); i += L) l << Pre(AlinheTextoEsquerda(porExtenso.mid(i, L), L));
        l << Vazia() << Pre(CentralizeTexto(QStringLiteral("RECONHECO E PAGAREI A IMPORTANCIA"), L))
          << Pre(CentralizeTexto(QStringLiteral("ACIMA, GERADA PELO CONSUMO DE"), L))
          << Pre(CentralizeTexto(ValorToTexto3Dec(d.volume) + QStringLiteral("L/M3 DE ") + NomeCombustivel(d.descricaoBico), L))
          << Pre(CentralizeTexto(QStringLiteral("AO PRECO DE R$ ") + ValorToTexto3Dec(d.pplPago) + QStringLiteral(" POR L/M3."), L));
        if (estabelecimento) {
            l << Vazia() << Vazia() << Vazia() << Pre(CentralizeTexto(ReplicateTexto(QStringLiteral("-"), L), L))
              << Pre(CentralizeTexto(d.clienteRazao, L))
              << Pre(CentralizeTexto(!d.clienteCPF.isEmpty() ? (QStringLiteral("CPF ") + d.clienteCPF).left(18)
                                                             : (QStringLiteral("CNPJ ") + d.clienteCNPJ).left(23),
                                     L))
              << Vazia() << Vazia() << Pre(QStringLiteral("\\barcode 3 34643477") + IntToStrZeros(8, d.abastecimento));
        }
        for (int i = 0; i < 8; ++i) l << Vazia();
        if (estabelecimento)
            l << Pre(QStringLiteral("\\pause 2 Destaque a via do estabelecimento! Aguarde a impressão da via do cliente..."));
    }
    return l;
}
