#include "partners/essocard/venda_essocard.h"

#include "cash/turnos.h"
#include "common/arquivo_texto.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/records/layouts_bicos.h"
#include "data/records/layouts_caixas.h"
#include "data/records/layouts_produtos.h"
#include "partners/essocard/frmessocard_main.h"
#include "registry/nozzles/bicos.h"
#include "registry/produtos/produtos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace {

// The digits of a list text without its comma; -1 when it is no number.
int64_t semVirgula(const QString& texto) {
    const QString t = QString(texto).remove(u',').remove(u'.').trimmed();
    bool ok = false;
    const int64_t n = t.toLongLong(&ok);
    return ok && n >= 0 ? n : -1;
}

// The number zero-padded to the width; empty when it does not fit.
QString campoNumerico(int largura, int64_t numero) {
    if (numero < 0) return {};
    const QString t = QString::number(numero);
    return t.size() > largura ? QString() : t.rightJustified(largura, u'0');
}

}  // namespace

QString SufixoArquivoEssoCard(int32_t codigoVenda) { return campoNumerico(3, codigoVenda); }

int32_t CodigoProdutoEssoCard(int32_t indiceProduto) {
    RegProduto p;
    if (!ReturnProdutoMain_ByIndex(indiceProduto, p)) return 0;
    bool ok = false;
    const int32_t codigo = ValorToInteiro(Valor::deInteiro(p.leia<"CODIGOBARRA">().parteInteira()), &ok);
    return ok ? codigo : -1;
}

QString MonteRequisicaoEssoCard(int32_t codigoVenda, int32_t codigoProduto, const QString& volume, const QString& preco,
                                const QString& total, Valor encerranteAtual, int32_t sequencia, QString* erro) {
    const Valor encerrante = encerranteAtual + TextoToValor3Dec(QString(volume).remove(u'.'));
    const int64_t milesimos = encerrante.bruto() >= 0 ? encerrante.bruto() / 10 : -1;
    struct Parte {
        const char* nome;
        int largura;
        int64_t numero;
    };
    const Parte partes[] = {{"bico", 2, codigoVenda},           {"produto", 6, codigoProduto},
                            {"volume", 8, semVirgula(volume)},   {"preço", 6, semVirgula(preco)},
                            {"valor", 8, semVirgula(total)},     {"encerrante", 10, milesimos},
                            {"sequência", 6, sequencia}};
    QString linha;
    for (const Parte& p : partes) {
        // The product code is the terminal's key to its own product table, given as the first
        // digits of a longer barcode; every other field is a quantity, an amount or an identity.
        const bool produto = QLatin1String(p.nome) == QLatin1String("produto");
        const QString t = produto && p.numero >= 0 ? QString::number(p.numero).left(p.largura).rightJustified(p.largura, u'0')
                                                   : campoNumerico(p.largura, p.numero);
        if (t.isEmpty()) {
            if (erro)
                *erro = QStringLiteral("O campo \"%1\" (%2) não cabe na transação EssoCARD! Transação NÃO realizada.")
                            .arg(QString::fromUtf8(p.nome))
                            .arg(p.numero);
            return {};
        }
        if (QLatin1String(p.nome) == QLatin1String("bico")) linha += t + u'1';
        else if (QLatin1String(p.nome) == QLatin1String("encerrante")) linha += t + u'0';
        else linha += t;
    }
    return linha.leftJustified(126, u' ');
}

TelaEssoCard::TelaEssoCard(const AbastecimentoEssoCard& abastecimento, QString pasta, int32_t& sequencia)
    : a_(abastecimento), pasta_(std::move(pasta)), sequencia_(sequencia) {
    tecla_ = QString(QChar(u'A' + QRandomGenerator::global()->bounded(26)));
    sufixo_ = SufixoArquivoEssoCard(TextoToInteiro(a_.codigoVenda));
}

QString TelaEssoCard::Bico() const { return u'(' + a_.codigoVenda + QStringLiteral(") ") + a_.bico + u'.'; }
QString TelaEssoCard::Volume() const { return a_.volume + QStringLiteral(" x R$ ") + a_.preco + u'.'; }
QString TelaEssoCard::Valor() const { return QStringLiteral("R$ ") + a_.total + u'.'; }
QString TelaEssoCard::Tempo() const {
    return QStringLiteral("%1:%2:%3")
        .arg(segundos_ / 3600, 2, 10, QLatin1Char('0'))
        .arg(segundos_ / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(segundos_ % 60, 2, 10, QLatin1Char('0'));
}

QString TelaEssoCard::arquivo(const char* prefixo, const char* extensao) const {
    return pasta_ + QString::fromLatin1(prefixo) + sufixo_ + QString::fromLatin1(extensao);
}

bool TelaEssoCard::falhe(const QString& mensagem) {
    if (!mensagem.isEmpty()) MostreInformacao(mensagem);
    resultado_ = -1;
    return false;
}

bool TelaEssoCard::StartUpTimer() {
    if (!QFileInfo(pasta_).isDir())
        return falhe(QStringLiteral("Pasta de comunicação com sistema EssoCARD não encontrada:\r") + pasta_);
    const int32_t codigoVenda = TextoToInteiro(a_.codigoVenda);
    RegBico bico;
    if (!ReturnBico_ByCodigoVenda(codigoVenda, bico))
        return falhe(QStringLiteral("Erro ao ler informações do bico de abastecimento selecionado!"));
    QString erro;
    if (sufixo_.isEmpty())
        return falhe(QStringLiteral("O campo \"bico\" (%1) não cabe na transação EssoCARD! Transação NÃO realizada.").arg(codigoVenda));
    const int32_t produto = CodigoProdutoEssoCard(bico.leia<"CodProduto">());
    const QString linha = MonteRequisicaoEssoCard(codigoVenda, produto, a_.volume, a_.preco, a_.total,
                                                  bico.leia<"EncerranteAtual">(), sequencia_, &erro);
    if (linha.isEmpty()) return falhe(erro);
    const QString resposta = arquivo("RESP", ".TXT");
    if (QFile::exists(resposta)) QFile::remove(resposta);
    if (QFile::exists(resposta))
        return falhe(QStringLiteral("Arquivo de resposta da última transação do bico ") + a_.codigoVenda +
                     QStringLiteral(" não pode ser excluído pelo sistema! Verifique-o:\r") + resposta);
    QFile::remove(arquivo("ENV", ".TXT"));
    // Written whole under .TMP first, so the terminal never takes half a request.
    GraveArquivoTexto(arquivo("ENV", ".TMP"), linha);
    QFile::rename(arquivo("ENV", ".TMP"), arquivo("ENV", ".TXT"));
    aguardando_ = true;
    return true;
}

bool TelaEssoCard::verifiqueResposta() {
    if (!aguardando_) return true;
    QFile r(arquivo("RESP", ".TXT"));
    if (!abortar_ && !(r.exists() && r.open(QIODevice::ReadOnly))) return false;
    r.close();
    aguardando_ = false;
    QFile::remove(arquivo("ENV", ".TXT"));
    if (abortar_) {
        QFile::remove(arquivo("RESP", ".TXT"));
        resultado_ = -1;
        return true;
    }
    if (!QFile::exists(arquivo("RESP", ".TXT"))) return falhe(QStringLiteral("Não houve resposta da transação!")), true;
    ++sequencia_;
    ok_ = true;
    resultado_ = 1;
    return true;
}

void TelaEssoCard::FormKeyPress(QChar tecla) {
    const QChar letra = QString(tecla).normalized(QString::NormalizationForm_D).at(0).toUpper();
    if (!aguardando_ || letra != tecla_.at(0)) return;
    EmitaBipe();
    if (MostreDialogoMensagem(QStringLiteral("Abortando transação"),
                              QStringLiteral("Deseja realmente abortar esta transação EssoCARD?"), mtWarning, 0, mrNo,
                              BotoesMensagem(mbYes) | mbNo) == mrYes) {
        abortar_ = true;
        verifiqueResposta();
    }
}

bool VendaEssoCard(const AbastecimentoEssoCard& a, const QString& pasta, int32_t& sequencia, bool listaCaixas, int32_t turno) {
    if (!listaCaixas) {
        MostreInformacao(QStringLiteral("Operação ilegal de Venda! Procedimento cancelado."));
        return false;
    }
    if (turno <= 0) {
        MostreInformacao(QStringLiteral("Selecione um caixa válido para lançamento deste cupom!"));
        return false;
    }
    RegCaixaTotal caixa;
    if (!CaixaTotalAberto(turno, caixa)) {
        MostreErro(QStringLiteral("Erro ao ler informações sobre o caixa aberto!"));
        return false;
    }
    RegBico bico;
    if (ReturnBico_ByCodigoVenda(TextoToInteiro(a.codigoVenda), bico) &&
        !BicosDoTurno(caixa).contains(u'[' + QString::number(bico.chave()) + u']')) {
        MostreErroTitulo(QStringLiteral("ATENÇÃO"), QStringLiteral("ATENÇÃO\rO abastecimento selecionado do bico ") + a.codigoVenda +
                                                         QStringLiteral(" não poderá ser utilizado neste caixa!"));
        return false;
    }
    TelaEssoCard logica(a, pasta, sequencia);
    TfrmEssoCard_Main tela(logica);
    operador().exibaModal(tela, QLatin1String(TfrmEssoCard_Main::Nome));
    return logica.resultado() > 0;
}
