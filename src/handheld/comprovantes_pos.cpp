#include "handheld/comprovantes_pos.h"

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
