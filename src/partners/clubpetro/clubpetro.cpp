#include "partners/clubpetro/clubpetro.h"

#include "common/arquivos_opcoes.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/campos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/dialogs/frmshowmemo_ecf.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/lista_controle.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/texto.h"
#include "common/valores.h"
#include "common/verificacao_constantes.h"
#include "coupon/cancelamento_cupom.h"
#include "data/bd.h"
#include "partners/clubpetro/biblioteca_clubpetro.h"
#include "partners/clubpetro/frmclubpetro_main.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>

#include <limits>
#include <optional>

namespace {

void informacaoClubPetro(const QString& texto) { TfrmMyTimerDialog::MostreInformacao(texto); }

PausaClubPetro& pausaEntreItens() {
    static PausaClubPetro p = [](int ms) {
        // The screen keeps painting while the service is given its time.
        QElapsedTimer relogio;
        relogio.start();
        while (relogio.elapsed() < ms) {
            if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(10);
        }
    };
    return p;
}

// A customer text the service may send back: a name, not a page of bytes.
QString clienteAceitoClubPetro(const QString& resposta) {
    const QString c = resposta.trimmed();
    if (c.size() > 200) return {};
    for (QChar ch : c)
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7F) return {};
    return c;
}

}  // namespace

void instalePausaClubPetro(PausaClubPetro p) {
    if (p) pausaEntreItens() = std::move(p);
}

OpcoesClubPetro& opcoesClubPetro() {
    static OpcoesClubPetro o;
    return o;
}

OpcoesClubPetro LeiaOpcoesClubPetro(const QStringList& linhas) {
    OpcoesClubPetro o;
    for (const QString& bruta : linhas) {
        const QString l = bruta.trimmed();
        const auto valor = [&l](const char* chave) -> std::optional<QString> {
            const QString k = QString::fromLatin1(chave);
            if (!l.startsWith(k, Qt::CaseInsensitive)) return std::nullopt;
            return l.mid(k.size()).trimmed();
        };
        if (auto v = valor("OP95_Integracao_ClubPetro_Ativada=")) o.ClubPetroAtivo = *v == QLatin1String("T");
        else if (auto v = valor("OP95_Integracao_ClubPetro_Codigo=")) o.ClubPetroCodigo = v->toLongLong();
        else if (auto v = valor("OP95_Integracao_ClubPetro_Loja=")) o.ClubPetroLoja = *v;
        else if (auto v = valor("OP95_Integracao_ClubPetro_RealizarPontuacaoSomenteProdutos="))
            o.ClubPetroSomenteProdutos = *v == QLatin1String("T");
    }
    return o;
}

bool CarregueOpcoesClubPetro() {
    LeituraOpcoes l;
    if (!frmMain().PastaDados.isEmpty()) l = CarregueArquivoOpcoes(QString::fromLatin1(ArquivoOpcoesClubPetro));
    opcoesClubPetro() = l.lido() ? LeiaOpcoesClubPetro(l.linhas) : OpcoesClubPetro();
    return opcoesClubPetro().ClubPetroAtivo;
}

namespace {

bool leiaItensClubPetro(int32_t chaveCupom, bool somenteProdutos, QList<ItemCupomClubPetro>& itens, bool& erro) {
    itens.clear();
    erro = false;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    if (!q) return !(erro = true);
    q->definaSQL({QStringLiteral("select INDEXFIELD_CUPOM_MAIN,"), QStringLiteral("BICO_COD,"), QStringLiteral("PRODUTO_COD,"),
                  QStringLiteral("PRODUTO_DESC,"), QStringLiteral("QUANTIDADE,"), QStringLiteral("TOTAL,"),
                  QStringLiteral("TIPOITEM"), QStringLiteral("from CUPOM_ITENS"),
                  QStringLiteral("where INDEXFIELD_CUPOM_MAIN = :INDEXFIELD"), QStringLiteral("  and CANCELADO = 'F'"),
                  QStringLiteral("order by NUMERO_ITEM")});
    q->parametro(QStringLiteral("INDEXFIELD"), chaveCupom);
    if (!q->abra()) return !(erro = true);
    for (; !q->eof(); q->proximo()) {
        ItemCupomClubPetro i;
        i.tipoItem = q->campo(QStringLiteral("TIPOITEM")).inteiro();
        if (somenteProdutos && i.tipoItem == 1) continue;
        i.bico = q->campo(QStringLiteral("BICO_COD")).inteiro();
        i.produto = q->campo(QStringLiteral("PRODUTO_COD")).inteiro();
        i.descricao = q->campo(QStringLiteral("PRODUTO_DESC")).texto().trimmed();
        i.quantidade = q->campo(QStringLiteral("QUANTIDADE")).valor();
        i.total = q->campo(QStringLiteral("TOTAL")).valor();
        itens << i;
    }
    return !itens.isEmpty();
}

}  // namespace

bool ItensCupomClubPetro(int32_t chaveCupom, QList<ItemCupomClubPetro>& itens) {
    bool erro = false;
    const bool ok = leiaItensClubPetro(chaveCupom, opcoesClubPetro().ClubPetroSomenteProdutos, itens, erro);
    if (erro) MostreErro(QStringLiteral("Erro SQL ao retornar os itens do cupom atual."));
    return ok;
}

QString LinhaItemClubPetro(const ItemCupomClubPetro& i) {
    return JunteCamposDelimitados(DelimitadorCampos, {QString::number(i.bico), QString::number(i.produto), i.descricao,
                                                      ValorToTexto3Dec(i.quantidade), ValorToTexto3Dec(i.total)});
}

bool ClubPetroParaCupom(int32_t chaveCupom) {
    const OpcoesClubPetro& o = opcoesClubPetro();
    if (!o.ClubPetroAtivo) return false;
    if (!o.ClubPetroSomenteProdutos) return true;
    QList<ItemCupomClubPetro> itens;
    bool erro = false;
    leiaItensClubPetro(chaveCupom, false, itens, erro);
    for (const ItemCupomClubPetro& i : itens)
        if (i.tipoItem == 0) return true;
    return false;
}

bool TransacaoClubPetroRegistrada(int32_t chaveCupom) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    if (!q) return false;
    q->definaSQL(QStringLiteral("select first 1 INDEXFIELD from CLUBPETRO_MAIN where INDEXFIELD_CUPOM_MAIN = :C"));
    q->parametro(QStringLiteral("C"), chaveCupom);
    return q->abra() && !q->eof();
}

void TelaClubPetro::inicie(const RegCupom& cupom, int32_t vendedorTela, int32_t vendedorDocumento) {
    QDir().mkpath(caminho(frmMain().PastaPDV, QStringLiteral("CLUBPETRO")));
    cupom_ = cupom;
    preselecioneVendedor(vendedorTela, vendedorDocumento);
}

bool TelaClubPetro::cartaoValido(const QString& digitos) const {
    return digitos == identificacao.trimmed() && digitos.size() > 4 && digitos.size() <= 10 &&
           digitos.toLongLong() <= std::numeric_limits<int32_t>::max();
}

int32_t TelaClubPetro::RegistreTransacaoClubPetro() {
    const std::shared_ptr<BibliotecaClubPetro> dll = CarregueDLLClubPetro();
    const QString digitos = ReturnSoDigitos(identificacao);
    const bool porCartao = tipo == Tipo::Cartao;
    const int32_t cartao = porCartao ? int32_t(digitos.toLongLong()) : 0;
    const Valor cpfCnpj = porCartao ? Valor() : Valor::deInteiro(digitos.toLongLong());
    QString resposta;
    if (!ChamadaClubPetro(
            dll,
            [cartao, cpfCnpj](BibliotecaClubPetro& b, QString& cliente) {
                return b.Return_Cliente_ByCartao_ByCPF(cartao, cpfCnpj, cliente);
            },
            &resposta, &prazo_) ||
        clienteAceitoClubPetro(resposta).isEmpty()) {
        informacaoClubPetro(QStringLiteral("Não foi possível localizar o cadastro do cliente informado."));
        return 0;
    }
    const int32_t chave = cupom_.chave();
    QList<ItemCupomClubPetro> itens;
    if (!ItensCupomClubPetro(chave, itens)) return 0;
    // The waits between the items are the service's pace, not its silence.
    prazo_ = QDeadlineTimer(prazo_.remainingTime() + 500 * itens.size());
    // Keys first, as the service sees the sale's items only once they are ours.
    int32_t principal = 0, primeiroItem = 0;
    {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        if (q) {
            principal = BD().FB_ProximoGenID(*q, QStringLiteral("CLUBPETRO_MAIN_G1"));
            primeiroItem = BD().FB_ReservarGenIDs(*q, QStringLiteral("CLUBPETRO_ITENS_G1"), int32_t(itens.size()));
        }
    }
    const QString erroSQL = QStringLiteral("Erro SQL ao salvar os registros de pontuação Club Petro.");
    if (principal <= 0 || primeiroItem <= 0) {
        MostreErro(erroSQL);
        return 0;
    }
    frmMain().MostrarStatus(QStringLiteral("Registrando pontuação..."));
    QString data, hora;
    SegundosToDataHoraTextos(ReturnSegundosAgora(), data, hora);
    for (qsizetype k = 0; k < itens.size(); ++k) {
        pausaEntreItens()(500);
        const ItemCupomClubPetro& i = itens[k];
        ItemVendaClubPetro item{identificacao, data, hora, vendedorNome, i.descricao, i.bico, chave, i.produto,
                                i.quantidade, i.total};
        if (!ChamadaClubPetro(
                dll, [item](BibliotecaClubPetro& b, QString& r) { return b.ProcesseVenda(item, r); }, nullptr, &prazo_)) {
            frmMain().MostrarStatus(QString());
            informacaoClubPetro(QStringLiteral("Erro ao processar a pontuação do item \"") + i.descricao +
                       QStringLiteral("\". Tente novamente."));
            return 0;
        }
        progresso = int((k + 1) * 100 / itens.size());
        frmMain().MostrarStatus(QStringLiteral("Registrando pontuação... %1%").arg(progresso));
        if (aoMudar) aoMudar();
    }
    frmMain().MostrarStatus(QString());
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    if (!q || !t->inicie()) {
        MostreErro(erroSQL);
        return 0;
    }
    q->definaSQL({QStringLiteral("insert into CLUBPETRO_MAIN (INDEXFIELD, DELETED, INDEXFIELD_CUPOM_MAIN, CPF_CNPJ, CARTAO, "
                                 "VENDEDOR, DATAHORA_PROCESSAMENTO)"),
                  QStringLiteral("values (:INDEXFIELD, 'F', :CUPOM, :CPF_CNPJ, :CARTAO, :VENDEDOR, :DATAHORA)")});
    q->parametro(QStringLiteral("INDEXFIELD"), principal);
    q->parametro(QStringLiteral("CUPOM"), chave);
    q->parametro(QStringLiteral("CPF_CNPJ"), cpfCnpj.parteInteira());
    q->parametro(QStringLiteral("CARTAO"), porCartao ? identificacao.trimmed().left(20) : QString());
    q->parametro(QStringLiteral("VENDEDOR"), vendedorPemu);
    q->parametro(QStringLiteral("DATAHORA"), ReturnSegundosAgora().parteInteira());
    bool ok = q->execute();
    for (qsizetype k = 0; ok && k < itens.size(); ++k) {
        q->definaSQL({QStringLiteral("insert into CLUBPETRO_ITENS (INDEXFIELD, INDEXFIELD_MAIN, DELETED, COD_PRODUTO, COD_BICO, "
                                     "QUANTIDADE, TOTAL)"),
                      QStringLiteral("values (:INDEXFIELD, :MAIN, 'F', :PRODUTO, :BICO, :QUANTIDADE, :TOTAL)")});
        q->parametro(QStringLiteral("INDEXFIELD"), int32_t(primeiroItem + k));
        q->parametro(QStringLiteral("MAIN"), principal);
        q->parametro(QStringLiteral("PRODUTO"), itens[k].produto);
        q->parametro(QStringLiteral("BICO"), itens[k].bico);
        q->parametro(QStringLiteral("QUANTIDADE"), itens[k].quantidade);
        q->parametro(QStringLiteral("TOTAL"), itens[k].total);
        ok = q->execute();
    }
    if (!ok || !t->confirme()) {
        t->desfaca();
        MostreErro(erroSQL);
        return 0;
    }
    return principal;
}

QStringList ComprovanteClubPetro(int largura) {
    const QString branca(largura, u' ');
    return {CentralizeTexto(QStringLiteral("CLUB PETRO"), largura),
            CentralizeTexto(QStringLiteral("COMPROVANTE DE TRANSAÇÃO"), largura),
            branca,
            CentralizeTexto(QStringLiteral("PONTUAÇÃO REGISTRADA COM SUCESSO!"), largura),
            CentralizeTexto(QStringLiteral("CONFIRA SEU SALDO NO ENDEREÇO:"), largura),
            CentralizeTexto(QString::fromLatin1(EnderecoSaldoClubPetro), largura),
            branca};
}

void TelaClubPetro::registre() {
    if (fechado_ || ocupado || !ValideDados()) return;
    ocupado = true;
    progresso = 0;
    frmMain().MostrarStatus(QStringLiteral("Registrando pontuação, aguarde..."));
    if (aoMudar) aoMudar();
    const auto fim = [this](int32_t chave) {
        frmMain().MostrarStatus(QString());
        ocupado = false;
        if (chave <= 0) return;
        resultado_ = chave;
        fechado_ = true;
    };
    prazo_ = QDeadlineTimer(limiteChamadaClubPetro());
    const std::shared_ptr<BibliotecaClubPetro> dll = CarregueDLLClubPetro();
    if (!dll) {
        TfrmMyTimerDialog::MostreAtencao(QStringLiteral("Erro ao inicializar a comunicação com a DLL ClubPetro."));
        return fim(0);
    }
    const EstadoMain& m = frmMain();
    const QString codigo = QString::number(opcoesClubPetro().ClubPetroCodigo), loja = opcoesClubPetro().ClubPetroLoja,
                  terminal = QStringLiteral("PDV ") + QString::number(m.NumeroPDV);
    if (!ChamadaClubPetro(dll, [codigo, loja, terminal](BibliotecaClubPetro& b, QString&) {
            return b.Inicialize(codigo, loja, terminal);
        }, nullptr, &prazo_)) {
        informacaoClubPetro(QStringLiteral("Falha na comunicação ao efetuar o LOGIN no serviço da ClubPetro."));
        return fim(0);
    }
    const int32_t chave = RegistreTransacaoClubPetro();
    if (chave > 0) {
        informacaoClubPetro(QStringLiteral("Pontuação registrada com sucesso!"));
        GraveMotivoNaoCancelamento(cupom_.chave(), 1);
        TfrmShowMemo_ECF::MostreRelatorioLista(ComprovanteClubPetro(m.ColunasECF), QStringLiteral("CLUB PETRO.TXT"),
                                               QStringLiteral("TRANSACAO CLUB PETRO"), true);
    }
    fim(chave);
}

void TelaClubPetro::escape() {
    if (!ocupado) IdentificacaoPontos::escape();
}

bool RegistrePontosClubPetro(const RegCupom& cupom, int32_t vendedorTela) {
    if (cupom.leia<"NUMERO_COO">() <= 0) return false;
    TelaClubPetro logica;
    logica.inicie(cupom, vendedorTela, cupom.leia<"VENDEDOR_COD">());
    TfrmClubPetro_Main tela(logica);
    operador().exibaModal(tela, QLatin1String(TfrmClubPetro_Main::Nome));
    return logica.resultado() > 0;
}
