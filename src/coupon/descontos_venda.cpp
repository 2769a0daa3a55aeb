#include "coupon/descontos_venda.h"

#include "common/arquivos_opcoes.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "coupon/buffer_documento.h"
#include "coupon/opn.h"
#include "coupon/tela_vendas_cupom.h"
#include "printers/impfiscal.h"
#include "printers/impnf.h"
#include "registry/produtos/produtos.h"

#include <QFile>

#include <algorithm>

namespace {

const Valor CentavoDesconto = Valor::deBruto(100);

// The payment-form lines after the header at position h: how many name a chosen form, and
// whether one is the any-form line.
struct FormasRegra {
    int conferem = 0;
    bool qualquer = false;
};
FormasRegra leiaFormasRegra(const QStringList& regras, int h, const QList<int32_t>& codigos) {
    FormasRegra f;
    for (int i = h + 1; i < regras.size() && ReturnCampo(0, DelimitadorCampos, regras[i]) == "1"; ++i) {
        const int32_t codigo = int32_t(TextoToInteiro(ReturnCampo(1, DelimitadorCampos, regras[i])));
        if (codigo == 0) f.qualquer = true;
        if (codigos.contains(codigo)) ++f.conferem;
    }
    return f;
}

// The rule class of a product kind: shop product 1, fuel 0, service 2; -1 none.
int classeProduto(int tipo) {
    switch (tipo) {
    case 0: return 1;
    case 1: return 0;
    case 2: return 2;
    default: return -1;
    }
}

void ajusteItem(BufferDocumento& buffer, RegCupomProduto& item, Valor delta) {
    const Valor total = item.leia<"TOTAL">() + delta;
    item.grave<"TOTAL">(total);
    item.grave<"DESCACRES_ITEM">(item.leia<"DESCACRES_ITEM">() + delta);
    item.grave<"PRECO_VENDA">(total.divididoPor(item.leia<"QUANTIDADE">()).corte(3));
    if (!OPN_WriteCupomProdutos(buffer, item))
        frmMain().SystemLog(QStringLiteral("Desconto de item: item ") + QString::number(item.leia<"NUMERO_ITEM">()) +
                            QStringLiteral(" não regravado no documento aberto"));
}

}  // namespace

DescontoFormasPagamento& descontoFormasPagamento() {
    static DescontoFormasPagamento d;
    return d;
}

bool CarregueRegrasBonificacao() {
    QStringList& regras = descontoFormasPagamento().regras;
    regras.clear();
    // A new copy in the share folder becomes the working copy first; its lines come scrambled.
    const LeituraOpcoes leitura = CarregueArquivoOpcoes(QStringLiteral("WC6169047.PEMU"));
    if (leitura.estado == EstadoOpcoes::Ausente) return true;
    const QStringList& linhas = leitura.linhas;
    const bool lido = leitura.lido();
    if (lido && linhas.size() == 1 && linhas[0].contains(QLatin1String("SEM REGRAS"))) return true;
    if (!lido || linhas.size() <= 2) {
        MostreErro(QStringLiteral("Falha na atualização das configurações para bonificação de venda."));
        return false;
    }
    regras = linhas;
    return true;
}

Valor DescontoFaixaBonificacao(const QString& faixa, Valor quantidade, Valor total) {
    QStringList f;
    SepareCamposMinimo(DelimitadorCampos, faixa, f, 10);
    if (TextoToInteiro(f[4]) != 0) return {};
    const Valor base = TextoToInteiro(f[1]) == 0 ? quantidade : total;
    if (base < TextoToValor3Dec(f[2]) || base > TextoToValor3Dec(f[3])) return {};
    const Valor valor = TextoToValor3Dec(f[5]);
    const Valor passo = TextoToValor3Dec(f[6]);
    if (passo.zero()) return valor;
    if (passo > base) return {};
    const int casas = std::clamp(int(TextoToInteiro(f[7])), 0, 3);
    return base.divididoPor(passo).corte(casas).vezes(valor);
}

void DescontoFormasPagamento::AplicarDescontoFormasPagamento(BufferDocumento& buffer, const QList<int32_t>& codigos,
                                                             int32_t cliente, const QString& regrasDoCliente) {
    if (regras.isEmpty()) return;
    RemoverDescontoFormasPagamento(buffer);
    if (cliente <= 0 && exclusivoClientes) return;
    const QVector<RegCupomProduto> itens = buffer.itens();
    for (int n = 0; n < itens.size(); ++n) {
        const RegCupomProduto& item = itens[n];
        if (item.leia<"CANCELADO">()) continue;
        RegProduto produto;
        if (item.leia<"PRODUTO_COD">() <= 0 || !ReturnProdutoMain_ByIndex(item.leia<"PRODUTO_COD">(), produto)) continue;
        const int classe = classeProduto(produto.leia<"TIPO">());
        if (classe < 0) continue;
        const int32_t grupo = classe == 0 ? 0 : produto.leia<"CODIGOPEMUGRUPO">();
        for (int h = 0; h < regras.size(); ++h) {
            QStringList c;
            SepareCamposMinimo(DelimitadorCampos, regras[h], c, 8);
            if (c[0] != "0" || !c[7].trimmed().startsWith('T', Qt::CaseInsensitive)) continue;
            if (!regrasDoCliente.isEmpty() && !regrasDoCliente.contains(DelimitadorCampos + c[1] + DelimitadorCampos))
                continue;
            const int abrange = int(TextoToInteiro(c[2]));
            const int32_t codigo = int32_t(TextoToInteiro(c[3]));
            if (!(abrange == 5 || (abrange == classe && codigo == produto.leia<"CODIGOPEMU">()) ||
                  ((abrange == 3 || abrange == 4) && codigo == grupo)))
                continue;
            const FormasRegra formas = leiaFormasRegra(regras, h, codigos);
            if (formas.conferem != codigos.size() && !formas.qualquer) continue;
            if (formaPredefinida <= 0 && !formas.qualquer) continue;
            for (int t = h + 1; t < regras.size(); ++t) {
                const QString tipo = ReturnCampo(0, DelimitadorCampos, regras[t]);
                if (tipo == "0") break;
                if (tipo != "2") continue;
                // The printer registers whole cents on an item: the discount is the cents it takes.
                const Valor valor = DescontoFaixaBonificacao(regras[t], item.leia<"QUANTIDADE">(), item.leia<"TOTAL">())
                                        .corte(2);
                if (valor.bruto() <= 0) continue;
                if (!(codigos.size() == 1 || (codigos.size() > 1 && formas.qualquer))) continue;
                auto existente = std::find_if(descontos_.begin(), descontos_.end(),
                                              [&](const Desconto& d) { return d.linha == n + 1; });
                if (existente == descontos_.end()) descontos_ << Desconto{n + 1, valor, formas.qualquer};
                else if (existente->qualquerForma && !formas.qualquer) *existente = Desconto{n + 1, valor, false};
            }
        }
    }
    for (const Desconto& d : descontos_) {
        if (d.valor.bruto() <= 0) continue;
        RegCupomProduto item = buffer.itens().value(d.linha - 1);
        ajusteItem(buffer, item, -d.valor);
        if (exibaItem) exibaItem(item, d.linha);
    }
}

void DescontoFormasPagamento::RemoverDescontoFormasPagamento(BufferDocumento& buffer) {
    for (const Desconto& d : descontos_) {
        if (d.valor.bruto() <= 0 || d.linha > buffer.itens().size()) continue;
        RegCupomProduto item = buffer.itens().value(d.linha - 1);
        ajusteItem(buffer, item, d.valor);
        if (exibaItem) exibaItem(item, d.linha);
    }
    descontos_.clear();
}

bool DescontoFormasPagamento::RegistreDescontoFormasPagamentoECF() {
    const EstadoMain& m = frmMain();
    if (m.ModoDFe()) return true;
    for (const Desconto& d : descontos_) {
        if (m.PortaECF == 0) continue;
        if (!ImpFiscal_AcrescimoDescontoItem(uint16_t(d.linha), d.valor)) {
            MostreErro(QStringLiteral("Erro ao registrar desconto no item nº ") + QString::number(d.linha) +
                       QStringLiteral(". Processo abortado!"));
            return false;
        }
    }
    return true;
}

DescontosPromocionais ApliqueRespostaPromocoes(BufferDocumento& buffer, const QString& resposta,
                                               const std::function<void(const RegCupomProduto&, int)>& exibaItem) {
    DescontosPromocionais r;
    r.consultado = true;
    if (resposta.isEmpty() || resposta.startsWith('[')) return r;
    QStringList segmentos = resposta.split(';', Qt::SkipEmptyParts);
    if (segmentos.isEmpty()) return r;
    // The head's total is not taken: the amount saved is what the items took.
    segmentos.removeFirst();
    Valor totalDado;
    for (const QString& segmento : segmentos) {
        const QStringList f = segmento.split('|');
        if (f.size() < 4) continue;
        const int numero = int(TextoToInteiro(f[0].trimmed()));
        // Read as money (whole cents), as every item discount is, so the document and the printer agree.
        Valor desconto = TextoToValor(QString(f[2].trimmed()).replace('.', ','));
        if (desconto.bruto() < 0) desconto = -desconto;
        const QVector<RegCupomProduto> itens = buffer.itens();
        for (int n = 0; n < itens.size(); ++n) {
            if (itens[n].leia<"NUMERO_ITEM">() != numero || itens[n].leia<"CANCELADO">() ||
                itens[n].leia<"TIPOITEM">() == TipoItemKit)
                continue;
            RegCupomProduto item = itens[n];
            // The service is a peer: what it takes off never passes what the item still costs.
            const Valor resta = std::max(item.leia<"TOTAL">(), Valor());
            if (desconto > resta) desconto = resta;
            if (desconto.zero()) break;
            ajusteItem(buffer, item, -desconto);
            if (exibaItem) exibaItem(item, n + 1);
            totalDado += desconto;
            r.linhas << JunteCamposDelimitados(DelimitadorCampos,
                                               {QString::number(numero), {}, QString::number(item.leia<"PRODUTO_CODPEMU">()),
                                                ValorToTexto(desconto),
                                                ValorToTexto(Valor::deInteiro(TextoToInteiro(f[3].trimmed()))), {}});
            break;
        }
    }
    r.total = totalDado;
    return r;
}

QString IBPT_TextoTributos(int largura, Valor total, Valor federal, Valor estadual, Valor municipal,
                           const QString& fonte, Valor subTotal) {
    const auto t = [](Valor v) { return ValorToTextoMilhar(2, v.corte(2)); };
    QString linha;
    if (total.bruto() > 0 && subTotal.bruto() > 0) {
        if (federal.bruto() <= 0 && estadual.bruto() <= 0 && municipal.bruto() <= 0)
            linha = "TRIB.R$ " + t(total) + " FED ??? EST ??? MUN ??? IBPT";
        else if (municipal.bruto() > 0)
            linha = "TRIB.R$ " + t(total) + " FED " + t(federal) + " EST " + t(estadual) + " MUN " + t(municipal) + " IBPT";
        else
            linha = "TRIB.R$ " + t(total) + " FED " + t(federal) + " EST " + t(estadual) + " IBPT";
    } else if (subTotal.bruto() > 0) {
        linha = QStringLiteral("TRIB.R$ ??? FED ??? EST ??? MUN ??? IBPT");
    }
    const int l = int(linha.size());
    const int ibpt = linha.indexOf(QLatin1String("IBPT"));
    const QString inicio = ibpt >= 0 ? linha.left(ibpt) : linha;
    if (largura >= l + 14) linha = inicio + "FONTE IBPT " + fonte;
    else if (largura >= l + 7) linha = inicio + "IBPT " + fonte;
    else if (largura >= l + 6) linha = inicio + "FONTE IBPT";
    if (largura >= int(linha.size()) + 4) linha.replace(QLatin1String("TRIB."), QLatin1String("TRIBUTOS "));
    return linha.leftJustified(largura, ' ', true);
}

QString IBPT_ReturnTextoTributos(const TelaVendasCupom* tela) {
    if (!tela) return {};
    const EstadoMain& m = frmMain();
    const int largura = m.ModoDFe() ? int(ImpNF::ReturnColunas()) : int(m.ColunasECF);
    Valor federal, estadual, municipal;
    QString fonte;
    const Valor total = tela->tributosAproximados(federal, estadual, municipal, fonte);
    return IBPT_TextoTributos(largura, total, federal, estadual, municipal, fonte, tela->SubTotal());
}
