#include "partners/brinde/vale_brinde.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/campos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/dialogs/frmshowmemo_ecf.h"
#include "common/estado.h"
#include "common/texto.h"
#include "common/valores.h"
#include "registry/produtos/produtos.h"

#include <QFile>

namespace {

QStringList campos(const QString& linha, int minimo) {
    QStringList c;
    SepareCamposMinimo(DelimitadorCampos, linha, c, minimo);
    return c;
}

// The text cut into pieces of the width, each centred.
QStringList centralizadas(const QString& texto, int w) {
    QStringList l;
    for (qsizetype i = 0; i < texto.size(); i += w) l << CentralizeTexto(texto.mid(i, w), w);
    return l;
}

struct Grupo {
    int tipo;
    int32_t produto;
    Valor quantidade, total;
};

// The voucher of one range line; empty when it gives none.
ValeBrinde valeDaFaixa(const QStringList& cabecalho, const QStringList& f, const Grupo& g, int w) {
    ValeBrinde v;
    const bool semDinheiro = cabecalho[7].trimmed().toUpper() == QLatin1String("T");
    const int tipo = f[4].trimmed().toInt();
    const Valor base = f[1].trimmed().toInt() == 0 ? g.quantidade : g.total;
    if ((semDinheiro && tipo == 0) || base < TextoToValor3Dec(f[2]) || base > TextoToValor3Dec(f[3])) return v;
    const int modo = f[7].trimmed().toInt();
    const Valor valor = TextoToValor3Dec(f[5]);
    QString texto = f[8];
    if (tipo == 3) {
        v.titulo = QStringLiteral("VALE ") + ValorToTextoMilhar(modo, valor) + u' ' + f[8];
        v.linhas = centralizadas(v.titulo, w);
    } else if (tipo >= 0 && tipo <= 2) {
        const Valor passo = TextoToValor3Dec(f[6]);
        Valor a = valor;
        if (!passo.zero()) {
            if (passo > base) return v;
            // The steps as the amount's own mode writes them: the mode decides how they are cut.
            const Valor passos = TextoToValor(ValorToTextoMilhar(modo, base.divididoPor(passo)).remove(u'.'));
            a = passos.vezes(valor);
            if (a.bruto() <= 0) return v;
        }
        if (tipo == 0) v.titulo = QStringLiteral("R$ ") + ValorToTextoMilhar(2, a) + u'.';
        else if (tipo == 2) v.titulo = ValorToTextoMilhar(modo, a) + QStringLiteral(" PONTO(S).");
        else texto = QStringLiteral("VALE ") + ValorToTextoMilhar(modo, a) + u' ' + f[8];
        v.linhas << CentralizeTexto(v.titulo, w) << QString(w, u' ');
        if (const int dias = cabecalho[5].trimmed().toInt(); dias > 0)
            v.linhas << CentralizeTexto(QStringLiteral("VÁLIDO ATÉ ") + DiaSerialToData(SomeDiasDiaSerial(ReturnDiaSerialHoje(), dias)), w)
                     << QString(w, u' ');
        v.linhas << centralizadas(texto, w);
        if (tipo == 1) v.titulo = texto;
    }
    if (v.linhas.isEmpty()) return v;
    v.linhas.prepend(QString(w, u' '));
    v.linhas.prepend(CentralizeTexto(QStringLiteral("** VALE-BRINDE **"), w));
    v.linhas << QString(w, u' ');
    v.perguntar = cabecalho[4].trimmed().toUpper() == QLatin1String("T");
    return v;
}

}  // namespace

QList<ValeBrinde> ValesBrindeDaVenda(const QStringList& regras, const VendaValeBrinde& venda, bool* aplicou) {
    if (aplicou) *aplicou = false;
    QList<ValeBrinde> vales;
    if (regras.size() <= 2) return vales;
    if (venda.cliente < 1 && venda.soClientes) return vales;
    const QString promocoes = venda.cliente >= 1 ? venda.promocoesCliente : QString();
    QList<Grupo> grupos;
    for (const ItemValeBrinde& i : venda.itens) {
        if (i.cancelado) continue;
        auto g = std::find_if(grupos.begin(), grupos.end(), [&](const Grupo& x) { return x.tipo == i.tipo && x.produto == i.produto; });
        if (g == grupos.end()) grupos << Grupo{i.tipo, i.produto, i.quantidade.corte(3), i.total.corte(3)};
        else {
            g->quantidade += i.quantidade.corte(3);
            g->total += i.total.corte(3);
        }
    }
    if (grupos.isEmpty()) return vales;
    if (aplicou) *aplicou = true;
    for (const Grupo& g : std::as_const(grupos)) {
        RegProduto p;
        if (g.produto <= 0 || !ReturnProdutoMain_ByIndex(g.produto, p)) continue;
        int alvo = 0;
        int32_t grupoProduto = 0;
        if (g.tipo == 0) {
            alvo = 1;
            grupoProduto = p.leia<"CODIGOPEMUGRUPO">();
        } else if (g.tipo == 1) {
            alvo = 0;
        } else if (g.tipo == 2) {
            alvo = 2;
            grupoProduto = p.leia<"CODIGOPEMUGRUPO">();
        } else {
            continue;
        }
        const int32_t codigo = p.leia<"CODIGOPEMU">();
        for (qsizetype n = 0; n < regras.size(); ++n) {
            const QStringList h = campos(regras[n], 8);
            if (h[0] != QLatin1String("0")) continue;
            if (!promocoes.isEmpty() && !promocoes.contains(DelimitadorCampos + h[1] + DelimitadorCampos)) continue;
            const int destino = h[2].trimmed().toInt();
            const bool casa = destino == 5 || (destino == alvo && h[3].trimmed().toInt() == codigo) ||
                              ((destino == 3 || destino == 4) && h[3].trimmed().toInt() == grupoProduto);
            if (!casa) continue;
            // The promotion's payment lines, up to its first range line.
            bool qualquer = false;
            int listadas = 0;
            qsizetype k = n + 1;
            for (; k < regras.size(); ++k) {
                const QStringList f = campos(regras[k], 2);
                if (f[0] != QLatin1String("1")) break;
                const int32_t forma = f[1].trimmed().toInt();
                if (forma == 0) qualquer = true;
                else if (venda.formas.contains(forma)) ++listadas;
            }
            if (!qualquer && listadas != venda.formas.size()) continue;
            for (; k < regras.size(); ++k) {
                const QStringList f = campos(regras[k], 10);
                if (f[0] == QLatin1String("0")) break;
                if (f[0] != QLatin1String("2")) continue;
                ValeBrinde v = valeDaFaixa(h, f, g, venda.largura);
                if (v.linhas.isEmpty()) continue;
                v.confirmacao = QStringLiteral("BONIFICACAO PELA COMPRA DE ") + ValorToTexto3Dec(g.quantidade) +
                                ReturnSiglaUnidade(p.leia<"UNIDADE">()).toUpper().trimmed() + QStringLiteral(" DE ") +
                                p.leia<"FIGURACAO">().trimmed() + QStringLiteral(" TOTALIZANDO R$ ") +
                                ValorToTexto(g.total.corte(2)) + u'.';
                vales << v;
                break;
            }
        }
    }
    return vales;
}

bool PromocaoClienteDaVenda(const QStringList& tormidel, const VendaValeBrinde& venda, QStringList& linhas) {
    linhas.clear();
    const auto chave = [&](const char* k) {
        const QString p = QString::fromLatin1(k);
        for (const QString& l : tormidel)
            if (l.startsWith(p, Qt::CaseInsensitive)) return UpperCaseAcentuado(l.mid(p.size())).trimmed();
        return QString();
    };
    const QString gasolina = chave("GASOLINA="), alcool = chave("ALCOOL="), diesel = chave("DIESEL=");
    if (gasolina.isEmpty() && alcool.isEmpty() && diesel.isEmpty()) return false;
    const int w = venda.largura;
    int casamentos = 0;
    for (const ItemValeBrinde& i : venda.itens) {
        if (i.cancelado || i.tipo != 1) continue;
        RegProduto p;
        if (!ReturnProdutoMain_ByIndex(i.produto, p)) continue;
        const QString descricao = UpperCaseAcentuado(p.leia<"FIGURACAO">().trimmed());
        for (const QString& combustivel : {gasolina, alcool, diesel}) {
            if (combustivel.isEmpty() || !descricao.startsWith(combustivel)) continue;
            ++casamentos;
            QStringList novas;
            if (&combustivel != &diesel) {
                if (i.quantidade >= Valor::deInteiro(60))
                    novas = {QStringLiteral("*** VALE 2 PAES DE SEMOLINA ***"), QStringLiteral("SOMENTE NA DATA DE HOJE")};
                else if (i.quantidade >= Valor::deInteiro(30))
                    novas = {QStringLiteral("*** VALE 1 PAO DE SEMOLINA ***"), QStringLiteral("SOMENTE NA DATA DE HOJE")};
            } else if (i.quantidade >= Valor::deInteiro(150)) {
                novas = {QStringLiteral("*** VALE 1 MARMITEX ***"), QStringLiteral("SOMENTE NA DATA DE HOJE,"),
                         QStringLiteral("NO HORARIO DAS 10:00h AS 22:00h")};
            }
            if (!novas.isEmpty()) {
                linhas.clear();
                for (const QString& n : std::as_const(novas)) linhas << CentralizeTexto(n, w);
            }
        }
        if (!linhas.isEmpty()) break;
    }
    return !linhas.isEmpty() && casamentos == 1;
}

bool EmitaValeBrindeFinalCupom(QStringList& linhas, const QStringList& regras, const VendaValeBrinde& venda) {
    linhas.clear();
    const QString tormidel = encontreArquivo(frmMain().PastaPrograma, QStringLiteral("TORMIDEL.PRO"));
    if (QFile::exists(tormidel)) {
        QStringList chaves;
        if (!CarregueArquivoTexto(tormidel, chaves)) return false;
        return PromocaoClienteDaVenda(chaves, venda, linhas);
    }
    bool aplicou = false;
    for (const ValeBrinde& v : ValesBrindeDaVenda(regras, venda, &aplicou)) {
        if (v.perguntar &&
            TfrmMyTimerDialog::MostreDialogo(QStringLiteral("ATENÇÃO - EMISSÃO DE VALE-BRINDE"),
                                             QStringLiteral("Deseja imprimir o CUPOM de VALE-BRINDE?\r\r") + v.titulo +
                                                 QStringLiteral("\r\r>> ") + v.confirmacao,
                                             bdSim | bdNao, mrNo, 0, 0, 0) != mrYes)
            continue;
        TfrmShowMemo_ECF::MostreRelatorioLista(v.linhas, QStringLiteral("VALEBRINDE.TXT"), QStringLiteral("VALE-BRINDE"), true);
    }
    return aplicou;
}
