#include "food/producao/requisicoes_contas.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "food/producao/ordens_producao.h"
#include "printers/impnf.h"
#include "registry/employees/funcionarios.h"

#include <QMap>
#include <algorithm>

namespace {

constexpr int LarguraComanda = 48;

QString esqComanda(int n, const QString& t) { return AlinheTextoEsquerda(t, n); }
QString dirComanda(int n, const QString& t) { return AlinheTextoDireita(t, n); }
QString tracoComanda() { return QString(LarguraComanda, u'-'); }

QStringList camposRota(const QString& linha) {
    QString l = linha.trimmed();
    if (l.startsWith(u'þ')) l.remove(0, 1);
    if (l.endsWith(u'þ')) l.chop(1);
    return l.split(QStringLiteral("þþ"));
}

QString qtdComanda(Valor q) { return ValorToTextoMilhar(ValorInteiro(q) ? 0 : 3, q); }

QString dataHoraComanda(Valor segundos) {
    QString data, hora;
    SegundosToDataHoraTextos(segundos, data, hora);
    return data.left(6) + data.right(2) + u' ' + hora;
}

struct ItemRequisicao {
    QString rota;
    int32_t vendedor = 0;
    int32_t numero = 0;
    bool cancelado = false;
    Valor quantidade;
    QString descricao, caracteristica;
    Valor codigo;
};

}  // namespace

QString CaracteristicasFood(const QString& valor) {
    const QString v = valor.trimmed();
    if (v.isEmpty() || v == u"0") return {};
    QStringList lista;
    if (!v.contains(u'ý')) {
        lista << v;
    } else {
        for (const QString& c : v.split(u'ý', Qt::SkipEmptyParts))
            if (!c.trimmed().isEmpty()) lista << c.trimmed();
    }
    return u'(' + lista.join(QStringLiteral(", ")) + u')';
}

void SpoolerProducao::CarregueProdutosProducao(const QStringList& linhas) {
    if (linhas.isEmpty()) return;
    ProdutosDaTela.clear();
    RotasImpressao.clear();
    const QString maquina = MaquinaProducao();
    for (const QString& linha : linhas) {
        const QStringList c = camposRota(linha);
        if (c.size() < 2) continue;
        if (c[1].contains(u':')) RotasImpressao << QStringLiteral("þ") + c[0] + QStringLiteral("þþ") + c[1] + QStringLiteral("þ");
        else if (c[1].trimmed().toUpper() == maquina) ProdutosDaTela << c[0].trimmed();
    }
}

bool SpoolerProducao::ProdutoDaTela(Valor codigo) const {
    return ProdutosDaTela.contains(QString::number(codigo.parteInteira()));
}

bool SpoolerProducao::ImpressoraDoProduto(Valor codigo, QString& modelo, QString& endereco) const {
    if (codigo <= Valor() || RotasImpressao.isEmpty()) return false;
    for (const QString& r : RotasImpressao) {
        const QStringList c = camposRota(r);
        if (c.size() < 2 || TextoToInteiro(c[0]) != codigo.parteInteira()) continue;
        modelo = c[1].section(u':', 0, 0);
        endereco = c[1].section(u':', 1);
        return true;
    }
    return false;
}

QString SpoolerProducao::arquivoErros() const {
    return caminho(frmMain().PastaLog, QStringLiteral("REQUISICAO COZINHA ERRO IMPRESSAO - ") +
                                           ReturnDataAtual().mid(3, 2) + ReturnDataAtual().mid(6, 4) + QStringLiteral(".LOG"));
}

bool SpoolerProducao::ImprimaComanda(QStringList linhas) {
    if (linhas.isEmpty()) return true;
    linhas << QString(LarguraComanda, u' ') << QString(LarguraComanda, u' ');
    if (linhas.first().contains(QLatin1String("ENTREG")) && !linhas.first().startsWith(QLatin1String("@BOLD")))
        linhas.first().prepend(QStringLiteral("@BOLD"));
    linhas << QStringLiteral("@CORTE");
    if (ImpNF::ImprimaLinhas(linhas, 1) == 0) return true;
    StatusLinha = QStringLiteral("Erro ao imprimir. Verifique se a impressora encontra-se ligada, on-line e com bobina!");
    return false;
}

void SpoolerProducao::MESACOMANDA_IMPRESSORA_BusqueNovasRequisicoes() {
    Imprimiu = false;
    StatusLinha = QStringLiteral("Buscando novas requisições...");
    ConsultaPtr contas, itens;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(contas, t);
    t->SomenteLeitura = true;
    BD().FB_CriarQueryServerNaTransacao(itens, *t);
    contas->definaSQL(QStringList{QStringLiteral("select INDEXFIELD, IDENTIFICACAO, VENDEDOR, FOOD_LOCAL_ENTREGA"),
                                  QStringLiteral("from DOCAUX_MAIN"), QStringLiteral("where TIPO='0' and STATUS=0"),
                                  QStringLiteral("and BLOQUEADO_PDV = 0 order by INDEXFIELD asc")});
    if (!BD().FB_OpenQuery(*contas)) return;
    itens->definaSQL(QStringList{QStringLiteral("select INDEXFIELD, CODIGO_BARRAS, VENDEDOR, STATUS_ITEM, NUMERO_ITEM, QUANTIDADE,"),
                                 QStringLiteral("       DESCRICAO_ITEM, FOOD_CARACTERISTICA"), QStringLiteral("from DOCAUX_ITENS"),
                                 QStringLiteral("where INDEXFIELD = :INDEXFIELD "), QStringLiteral("  and FOOD_DATAHORA_IMPCOZ = 0"),
                                 QStringLiteral("order by VENDEDOR, NUMERO_ITEM asc")});
    struct Conta {
        int64_t chave;
        QString identificacao;
        int32_t entrega;
        QList<ItemRequisicao> itens;
    };
    QList<Conta> lidas;
    for (; !contas->eof(); contas->proximo()) {
        Conta c{contas->campo(QStringLiteral("INDEXFIELD")).inteiro64(), contas->campo(QStringLiteral("IDENTIFICACAO")).texto().trimmed(),
                contas->campo(QStringLiteral("FOOD_LOCAL_ENTREGA")).inteiro(), {}};
        itens->feche();
        itens->parametro(QStringLiteral("INDEXFIELD"), c.chave);
        if (!BD().FB_OpenQuery(*itens)) continue;
        for (; !itens->eof(); itens->proximo()) {
            ItemRequisicao i;
            i.codigo = itens->campo(QStringLiteral("CODIGO_BARRAS")).valor();
            QString modelo;
            if (!ImpressoraDoProduto(i.codigo, modelo, i.rota)) {
                // No route: the station's own printer, so the order still reaches a kitchen.
                i.rota.clear();
                frmMain().SystemLog(QStringLiteral("PRODUCAO - PRODUTO SEM ROTA DE IMPRESSAO: ") +
                                    QString::number(i.codigo.parteInteira()) + QStringLiteral(" (CONTA ") + c.identificacao + u')');
            }
            i.vendedor = itens->campo(QStringLiteral("VENDEDOR")).inteiro();
            i.numero = itens->campo(QStringLiteral("NUMERO_ITEM")).inteiro();
            i.cancelado = itens->campo(QStringLiteral("STATUS_ITEM")).texto().trimmed() == u"9";
            i.quantidade = itens->campo(QStringLiteral("QUANTIDADE")).valor();
            i.descricao = itens->campo(QStringLiteral("DESCRICAO_ITEM")).texto().trimmed();
            i.caracteristica = itens->campo(QStringLiteral("FOOD_CARACTERISTICA")).texto();
            c.itens << i;
        }
        if (!c.itens.isEmpty()) lidas << c;
    }
    itens->feche();
    contas->feche();
    t->desfaca();

    for (Conta& c : lidas) {
        std::stable_sort(c.itens.begin(), c.itens.end(), [](const ItemRequisicao& a, const ItemRequisicao& b) {
            return std::tie(a.vendedor, a.rota, a.numero) < std::tie(b.vendedor, b.rota, b.numero);
        });
        for (qsizetype inicio = 0; inicio < c.itens.size();) {
            qsizetype fim = inicio;
            while (fim < c.itens.size() && c.itens[fim].vendedor == c.itens[inicio].vendedor && c.itens[fim].rota == c.itens[inicio].rota)
                ++fim;
            QString garcom;
            ReturnNomeFuncionario_ByCodigoPemu(c.itens[inicio].vendedor, garcom);
            QStringList linhas{QStringLiteral("@BOLD") + esqComanda(29, QStringLiteral("COMANDA: ") + c.identificacao) +
                                   dirComanda(19, dataHoraComanda(ReturnSegundosAgora())),
                               esqComanda(LarguraComanda, garcom)};
            if (c.entrega > 0) linhas << esqComanda(20, QStringLiteral("ENTREGA: ") + QString::number(c.entrega));
            linhas << tracoComanda() << esqComanda(10, QStringLiteral("QTD")) + esqComanda(38, QStringLiteral("PRODUTO")) << tracoComanda();
            QList<int32_t> numeros;
            for (qsizetype k = inicio; k < fim; ++k) {
                const ItemRequisicao& i = c.itens[k];
                numeros << i.numero;
                if (i.cancelado) linhas << QString(10, u' ') + esqComanda(38, QStringLiteral("*** ITEM ABAIXO FOI CANCELADO ***"));
                linhas << QStringLiteral("@BOLD") + esqComanda(10, qtdComanda(i.quantidade)) + esqComanda(38, i.descricao);
                QStringList notas;
                QuebreTextoLinhas(CaracteristicasFood(i.caracteristica), 38, notas);
                for (const QString& n : notas)
                    if (!n.trimmed().isEmpty()) linhas << QString(10, u' ') + esqComanda(38, n);
                if (i.cancelado) linhas << QString(10, u' ') + esqComanda(38, QString(33, u'*'));
            }
            bool impresso = false;
            for (;;) {
                impresso = ImprimaComanda(linhas);
                if (impresso || frmMain().ModoServidorImpressao) break;
                anexeLinha(arquivoErros(), ReturnDataAtual() + u' ' + ReturnHoraAtual() + QStringLiteral(" (") + MaquinaProducao() +
                                               QStringLiteral("): IMPRESSORA RETORNOU ERRO DE IMPRESSA DA COMANDA SENHA ") +
                                               c.identificacao + QStringLiteral(" (INDEXFIELD ") + QString::number(c.chave) + u')');
                anexeLinha(arquivoErros(), linhas.join(QStringLiteral("\r\n")));
                const bool denovo =
                    MostreDialogoMensagem(QStringLiteral("ERRO DE IMPRESSÃO"),
                                          QStringLiteral("Impressora retornou erro de impressão da senha ") + c.identificacao +
                                              QStringLiteral("! Verifique se a impressora está ligada, on-line e com bobina.\r"
                                                             "Deseja tentar a reimpressão da requisição"),
                                          mtWarning, 0, mrYes, mbYes | mbNo) == mrYes;
                anexeLinha(arquivoErros(), denovo ? QStringLiteral("> MENSAGEM DE ERRO FOI APRESENTADA AO USUARIO QUE OPTOU POR "
                                                                   "TENTAR A REIMPRESSAO DA COMANDA.")
                                                  : QStringLiteral("> MENSAGEM DE ERRO FOI APRESENTADA AO USUARIO QUE OPTOU POR "
                                                                   "DESCARTAR A REIMPRESSAO DA COMANDA."));
                anexeLinha(arquivoErros(), QStringLiteral(" "));
                if (!denovo) break;
            }
            if (impresso) {
                Imprimiu = true;
                // Marked sent only once printed: a failed ticket is tried again next cycle.
                ConsultaPtr q;
                TransacaoPtr tm;
                BD().FB_CriarQueryServer(q, tm);
                if (tm->inicie()) {
                    q->definaSQL(QStringLiteral("update DOCAUX_ITENS set FOOD_DATAHORA_IMPCOZ = -1 where INDEXFIELD = :INDEXFIELD "
                                                "and FOOD_DATAHORA_IMPCOZ <= 0 and NUMERO_ITEM = :NUMERO_ITEM"));
                    bool ok = true;
                    for (const int32_t n : numeros) {
                        q->parametro(QStringLiteral("INDEXFIELD"), c.chave);
                        q->parametro(QStringLiteral("NUMERO_ITEM"), n);
                        ok = ok && q->execute();
                    }
                    if (!ok || !tm->confirme()) tm->desfaca();
                }
            }
            inicio = fim;
        }
    }
    StatusLinha.clear();
}
