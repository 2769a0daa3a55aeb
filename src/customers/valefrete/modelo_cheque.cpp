#include "customers/valefrete/modelo_cheque.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/estado.h"
#include "common/extenso.h"
#include "common/impressoras_relatorio.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"

#include <QDir>

namespace {

QString semBrancos(QString t) {
    t.remove(u' ');
    t.remove(u'\t');
    return t.toUpper();
}

QString linhaComentario(const QString& texto) {
    return QStringLiteral(";** ") + AlinheTextoEsquerda(texto, 66) + QStringLiteral(" **");
}

// The fields of a cheque entry, each between two 0xFE bytes.
QStringList camposCheque(const QString& entrada) {
    QStringList campos;
    const QChar fe(0xFE);
    qsizetype i = 0;
    while ((i = entrada.indexOf(fe, i)) >= 0) {
        const qsizetype fim = entrada.indexOf(fe, i + 1);
        if (fim < 0) break;
        campos << entrada.mid(i + 1, fim - i - 1);
        i = fim + 1;
    }
    return campos;
}

}  // namespace

bool CrieModeloChequePadrao(const QString& arquivo) {
    const QString asteriscos = u';' + QString(72, u'*');
    QStringList l{asteriscos,
                  linhaComentario(QString::fromUtf8("ARQUIVO DE CONFIGURAÇÃO DO MODELO DE CHEQUE - PDV")),
                  linhaComentario({}),
                  linhaComentario(QString::fromUtf8("ATENÇÃO:")),
                  linhaComentario(QStringLiteral("--------")),
                  linhaComentario(QString::fromUtf8("AS CONFIGURAÇÕES ABAIXO SÓ DEVEM SER ALTERADAS POR TÉCNICOS DA")),
                  linhaComentario(QString::fromUtf8("PEMU SISTEMAS OU COM DEVIDAS INSTRUÇÕES DOS MESMOS.")),
                  asteriscos,
                  {}, {}, {}, {},
                  QStringLiteral("[GERAL]"),
                  {},
                  QString::fromUtf8("Numero de linhas = 18  ; Número limite de linhas por cheque (padrão: 18)"),
                  QString::fromUtf8("Numero de colunas = 80  ; Número limite de colunas por cheque (padrão: 80)"),
                  QString::fromUtf8("Salto = 6  ; Salto de linha em oitavos (8) ou sextos (6) (padrão: 6)"),
                  QString::fromUtf8("Tamanho da fonte = 10  ; Possíveis: (maior) 5, 10, 12, 17, 20 (menor)"),
                  {}, {}, {},
                  QStringLiteral("[CHEQUE]"),
                  {}};
    const QList<QStringList> grupos{
        {"Linha VALOR = 1", "Coluna VALOR = 50", "Tamanho VALOR = 15", "Alinhamento VALOR = direita  ; Alinhamento (esquerda/direita/centro)"},
        {"Linha EXTENSO_1 = 3", "Coluna EXTENSO_1 = 9", "Tamanho EXTENSO_1 = 55"},
        {"Linha EXTENSO_2 = 5", "Coluna EXTENSO_2 = 9", "Tamanho EXTENSO_2 = 55"},
        {"Linha NOMINAL = 6", "Coluna NOMINAL = 5", "Tamanho NOMINAL = 50"},
        {"Linha CIDADE = 8", "Coluna CIDADE = 25", "Tamanho CIDADE = 20"},
        {"Linha DIA = 8", "Coluna DIA = 46"},
        {"Linha MES = 8", "Coluna MES = 50"},
        {"Linha ANO = 8", "Coluna ANO = 65", "Imprimir ANO com 4 digitos = SIM"},
        {"Linha BOM PARA = 10", "Coluna BOM PARA = 50"}};
    for (const QStringList& g : grupos) l << g << QString();
    l << QString();
    if (SaveFileFromStringList(arquivo, l)) return true;
    MostreMensagem(QStringLiteral("Erro ao salvar modelo padrão de nota fiscal em disco!"));
    return false;
}

bool ModeloCheque::carregue(const QString& arquivo) {
    valores_.clear();
    QStringList linhas;
    if (!CarregueArquivoTexto(arquivo, linhas) || linhas.isEmpty()) return false;
    QString secao;
    for (QString l : std::as_const(linhas)) {
        const qsizetype comentario = l.indexOf(u';');
        if (comentario >= 0) l.truncate(comentario);
        l = l.trimmed();
        if (l.contains(u'[') && l.contains(u']')) {
            secao = semBrancos(l);
        } else if (const qsizetype igual = l.indexOf(u'='); igual >= 0) {
            valores_.insert(secao + semBrancos(l.left(igual + 1)), l.mid(igual + 1).trimmed().toUpper());
        }
    }
    return true;
}

QString ModeloCheque::chave(const QString& secao, const QString& chave) const {
    return valores_.value(semBrancos(u'[' + secao + u']' + chave + u'='));
}

int ModeloCheque::numero(const QString& secao, const QString& chave) const { return this->chave(secao, chave).toInt(); }

QString AlinheCampoCheque(const QString& texto, int largura, const QString& alinhamento) {
    const QString a = alinhamento.trimmed().toUpper();
    if (a.startsWith(u'D')) return AlinheTextoDireita(texto, largura);
    if (a.startsWith(u'C')) return CentralizeTexto(texto, largura);
    return AlinheTextoEsquerda(texto, largura);
}

bool ImprimaChequesTroco(const QStringList& cheques) {
    if (cheques.isEmpty()) {
        MostreInformacao(QString::fromUtf8("Não existe cheque-troco a ser preenchido!"));
        return false;
    }
    EstadoMain& e = frmMain();
    e.ProcessandoAbrirSemBarra(QString::fromUtf8("Imprimindo cheque(s), aguarde..."));
    struct FecheCheques {
        ~FecheCheques() { frmMain().ProcessandoFechar(); }
    } fecheJanela;
    const QString nomeModelo = caminho(e.PastaDados, QString::fromLatin1(ArquivoModeloCheque));
    ModeloCheque m;
    if (!m.carregue(nomeModelo)) {
        MostreInformacao(QStringLiteral("Nenhum modelo de cheque foi encontrado (") + comBarra(e.PastaDados) +
                         QString::fromUtf8("MODELOCHEQUE.GAS)!\rEntre em contato com a Pemu Sistemas para maiores informações!"));
        return false;
    }
    const QString G = QStringLiteral("GERAL"), C = QStringLiteral("CHEQUE");
    ImpressoraRelatorio& p = impressoraRelatorio();
    p.LinhasPagina = m.numero(G, QStringLiteral("Numero de linhas"));
    p.Colunas = m.numero(G, QStringLiteral("Numero de colunas"));
    const int fonte = m.numero(G, QStringLiteral("Tamanho da fonte"));
    p.CaracteresPorPolegada = (fonte == 5 || fonte == 10 || fonte == 12 || fonte == 17 || fonte == 20) ? fonte : 17;
    p.Titulo = QString::fromUtf8("Impressão de cheque");
    const QString pastaAtual = QDir::currentPath();
    if (!p.Abra()) return false;
    const auto imprima = [&](const QString& parte, const QString& texto) {
        const int linha = m.numero(C, QStringLiteral("Linha ") + parte), coluna = m.numero(C, QStringLiteral("Coluna ") + parte);
        if (linha > 0 && coluna > 0) p.Imprima(linha, coluna, texto);
    };
    const QString hoje = ReturnDataAtual();
    const int32_t diaHoje = ReturnDiaSerialHoje();
    int impressos = 0;
    for (const QString& entrada : cheques) {
        const QStringList c = camposCheque(entrada);
        if (c.size() < 6) continue;
        e.ProcessandoAbrirSemBarra(QString::fromUtf8("Imprimindo cheque número ") + c[1] + QStringLiteral(", aguarde..."));
        const Valor valor = TextoToValor(c[2]);
        imprima(QStringLiteral("VALOR"), AlinheCampoCheque(u'(' + ValorToTextoMilhar(2, valor) + u')', m.numero(C, QStringLiteral("Tamanho VALOR")),
                                                            m.chave(C, QStringLiteral("Alinhamento VALOR"))));
        TExtenso extenso;
        extenso.setNumero(ValorToTexto(valor));
        const QString palavras = u'(' + extenso.Extenso().toUpper().trimmed() + u')' + QString(400, u'*');
        const int t1 = m.numero(C, QStringLiteral("Tamanho EXTENSO_1")), t2 = m.numero(C, QStringLiteral("Tamanho EXTENSO_2"));
        imprima(QStringLiteral("EXTENSO_1"), palavras.left(t1));
        imprima(QStringLiteral("EXTENSO_2"), palavras.mid(t1).left(t2));
        imprima(QStringLiteral("CIDADE"), e.Cidade.trimmed().toUpper());
        imprima(QStringLiteral("DIA"), hoje.left(2));
        imprima(QStringLiteral("MES"), ReturnNomeMes(hoje.mid(3, 2).toInt()).toUpper());
        imprima(QStringLiteral("ANO"), m.chave(C, QStringLiteral("Imprimir ANO com 4 digitos")).contains(u'S') ? hoje.mid(6, 4) : hoje.mid(8, 2));
        const int32_t deposito = c[5].toInt();
        if (deposito != diaHoje) imprima(QStringLiteral("BOM PARA"), QStringLiteral("BOM PARA ") + DataToDDMMAA(DiaSerialToData(deposito)));
        p.NovaPagina();
        ++impressos;
    }
    const bool ok = impressos > 0 && p.Feche();
    QDir::setCurrent(pastaAtual);
    return ok;
}
