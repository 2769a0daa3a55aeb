#include "partners/fidelidade/tela_fidelidade.h"

#include "common/arquivo_substituto.h"
#include "common/arquivo_texto.h"
#include "common/arquivos.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/campos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/impressoras_relatorio.h"
#include "common/lista_controle.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/texto.h"
#include "common/valores.h"
#include "common/verificacao.h"
#include "coupon/fidelidade_cupom.h"
#include "data/records/registros_ordenados.h"
#include "partners/fidelidade/arquivos_pendentes.h"
#include "partners/fidelidade/crm_fidelidade.h"
#include "partners/fidelidade/frmfidelidade_venda.h"
#include "printers/impnf.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QTimer>

namespace {

bool marcador(const char* nome) {
    return QFile::exists(encontreArquivo(frmMain().PastaPrograma, QString::fromLatin1(nome)));
}

QString pastaFidelidade() { return caminho(frmMain().PastaDados, QStringLiteral("FIDELIDADE")); }

QString statusCartao(int status) {
    switch (status) {
    case 1: return QStringLiteral("INATIVO");
    case 5: return QStringLiteral("BLOQUEADO");
    case 100: return QStringLiteral("CANCELADO");
    default: return {};
    }
}

// The replies the till stopped waiting for, removed as they come.
class RespostasTardias : public QObject {
public:
    using QObject::QObject;
    static RespostasTardias* instancia() {
        static RespostasTardias* r = QCoreApplication::instance() ? new RespostasTardias(QCoreApplication::instance()) : nullptr;
        return r;
    }
    void anote(const QString& arquivo) {
        pendentes_.append({arquivo, QDeadlineTimer(10 * 60 * 1000)});
        if (timer_ == nullptr) {
            timer_ = new QTimer(this);
            connect(timer_, &QTimer::timeout, this, &RespostasTardias::varra);
        }
        if (!timer_->isActive()) timer_->start(250);
    }
    void varra() {
        pendentes_.removeIf([](const Pendente& p) {
            if (QFile::exists(p.arquivo)) return QFile::remove(p.arquivo) || p.prazo.hasExpired();
            return p.prazo.hasExpired();
        });
        if (pendentes_.isEmpty() && timer_ != nullptr) timer_->stop();
    }

private:
    struct Pendente {
        QString arquivo;
        QDeadlineTimer prazo;
    };
    QList<Pendente> pendentes_;
    QTimer* timer_ = nullptr;
};

}  // namespace

int& LimiteConsultaFidelidadeMs() {
    static int limite = 8000;
    return limite;
}

ConsultaCartaoFidelidade ConsulteCartaoFidelidade(const QString& cartao, const QString& digitado, bool rfid) {
    ConsultaCartaoFidelidade r;
    r.cartao = cartao;
    const EstadoMain& m = frmMain();
    const QString programa = encontreArquivo(m.PastaPrograma, QStringLiteral("FIDELIDADE_001.PEMU"));
    if (!QFile::exists(programa)) {
        MostreMensagem(QStringLiteral("Arquivo FIDELIDADE_001.PEMU NÃO encontrado em ") + m.PastaPrograma +
                       QStringLiteral("\r\rConsulta de saldo on-line indisponível"));
        return r;
    }
    RespostasTardias* tardias = RespostasTardias::instancia();
    if (tardias) tardias->varra();
    const QString nome = ValorToTextoLivre(DataHoraToSegundos(ReturnDataAtual(), ReturnHoraAtual())) + QStringLiteral(".TMP");
    const QString resposta = caminho(m.PastaPrograma, nome);
    QFile::remove(resposta);
    // The card goes as one argument of its own: nothing it holds reaches a shell.
    QProcess::startDetached(programa,
                            {QStringLiteral("/TP:-CON-"), QStringLiteral("/FN:") + nome,
                             QStringLiteral("/IDREDE:") + QString::number(redeFidelidade().RedeID),
                             QStringLiteral("/CARTAO:") + cartao},
                            m.PastaPrograma);
    QElapsedTimer espera;
    espera.start();
    while (!QFile::exists(resposta) && espera.elapsed() < LimiteConsultaFidelidadeMs()) QThread::msleep(100);
    QThread::msleep(30);
    if (!QFile::exists(resposta)) {
        // No answer in time: the sale takes the points off-line, and the reply is not left behind.
        if (tardias) tardias->anote(resposta);
        r.aceito = true;
        return r;
    }
    struct Apague {
        QString arquivo;
        ~Apague() { QFile::remove(arquivo); }
    } apague{resposta};
    QStringList linhas;
    if (!CarregueArquivoTexto(resposta, linhas) || linhas.isEmpty()) return r;
    const QString primeira = UpperCaseAcentuado(linhas.first());
    if (primeira.contains(QStringLiteral("CARTÃO INVÁLIDO"))) {
        MostreErro(QStringLiteral("ATENÇÃO\rCartão inválido \"") + digitado + QStringLiteral("\"!\rVerifique o número e tente novamente!"));
        return r;
    }
    if (primeira.contains(QStringLiteral("CPF INVÁLIDO"))) {
        MostreErro(QStringLiteral("ATENÇÃO\rCPF inválido \"") + digitado +
                   QStringLiteral("\"!\rVerifique o número do CPF e tente novamente!"));
        return r;
    }
    if (primeira.contains(QStringLiteral("CPF NÃO CADASTRADO"))) {
        MostreErro(QStringLiteral("Nenhum cartão foi encontrado para o CPF ") + FormateCPFCNPJ(digitado) + u'!');
        return r;
    }
    if (primeira.contains(QStringLiteral("ENCONTRADO"))) {
        if (!rfid) {
            MostreInformacao(QStringLiteral("ATENÇÃO\rCartão número \"") + digitado +
                             QStringLiteral("\" NÃO cadastrado no sistema fidelidade!\rVerifique o número do cartão e tente "
                                            "novamente!"));
            return r;
        }
        r.cliente = QStringLiteral("CARTÃO NÃO CADASTRADO");
    }
    r.linhas = linhas;
    for (const QString& linha : std::as_const(linhas)) {
        QStringList c;
        SepareCamposMinimo(DelimitadorCampos, linha, c, 50);
        if (c[0] == QLatin1String("0")) {
            r.cartao = c[1];
            r.saldo = TextoToValor(c[2]);
            r.saldoAnterior = ValorToTextoMilhar(1, r.saldo);
            const int status = c[4].trimmed().toInt();
            if (status != 0) {
                const QString palavra = statusCartao(status);
                MostreErro(QStringLiteral("ATENÇÃO\rCartão número \"") + digitado + u'"' +
                           (palavra.isEmpty() ? QStringLiteral(" com STATUS desconhecido no sistema! Acumulo de pontos NÃO permitido!")
                                              : QStringLiteral(" com STATUS de \"") + palavra +
                                                    QStringLiteral("\" no sistema! Acumulo de pontos NÃO permitido!")) +
                           QStringLiteral("\r\rEntre em contato com a Central para maiores informações!"));
                return r;
            }
        } else if (c[0] == QLatin1String("1")) {
            r.cliente = c[2];
        }
    }
    r.aceito = true;
    return r;
}

void TelaFidelidadeVenda::inicie(const QStringList& linhasCupom, Valor pontosVenda, int segundos, const QString& cartaoBomba) {
    const RedeFidelidade& rede = redeFidelidade();
    linhasCupom_ = linhasCupom;
    pontos_ = pontosVenda;
    rfid_ = rede.RFID;
    contagem = cartaoBomba.trimmed().isEmpty() ? segundos : 0;
    botaoCancelar = rfid_ ? QStringLiteral("Tecle (F10) para cancelar") : QStringLiteral("Tecle (C) para Cancelar");
    identificador_ = GereIdentificadorDataHora(ReturnDataAtual(), ReturnHoraAtual());
    nsu = NSUFidelidade(rede.PDVID, identificador_);
    pontos = ValorToTextoMilhar(1, pontosVenda);
    prompt = QStringLiteral("PASSE O CARTÃO NA LEITORA");
    cartao = QStringLiteral("NÃO INFORMADO");
    cliente = QStringLiteral("SEM COMUNICAÇÃO C/ O SERVIDOR");
    saldoAnterior = novoSaldo = QStringLiteral("(N/D)");
    impressaoLPT = marcador("FIDELIDADE_IMPRESSAOCOMPROVANTE_LPT.ON");
    if (!cartaoBomba.trimmed().isEmpty()) {
        cartaoDigitado = cartaoBomba.trimmed();
        cartaoSomenteLeitura = true;
        frmMain().CartaoFidelidade = cartaoDigitado;
        cartaoBomba_ = true;
    }
}

void TelaFidelidadeVenda::CartaoEnter() {
    const QString texto = cartaoDigitado.trimmed();
    QString numero;
    if (rfid_ && texto.size() == 11) {
        if (!CPFCNPJValido(texto)) {
            MostreInformacao(QStringLiteral("CPF \"") + texto + QStringLiteral("\" inválido!"));
            return;
        }
        numero = ReturnSoDigitos(texto).rightJustified(11, u'0');
        cartaoDigitado = numero;
    } else if (rfid_ && texto.size() > 11) {
        numero = texto;
    } else {
        QString digitos = ReturnSoDigitos(texto);
        while (digitos.startsWith(u'0')) digitos.remove(0, 1);
        if (digitos.size() <= 1) {
            MostreInformacao(QStringLiteral("Cartão \"") + texto + QStringLiteral("\" inválido!"));
            return;
        }
        const QString resto = digitos.left(digitos.size() - 1);
        if (ReturnCodigoVerificador(resto, 1) != digitos.right(1)) {
            MostreInformacao(QStringLiteral("Cartão \"") + texto + QStringLiteral("\" inválido! Digite-o novamente!"));
            return;
        }
        numero = resto;
    }
    frmMain().CartaoFidelidade = numero;
    cartao = numero;
    cartaoSomenteLeitura = true;
    prompt = QStringLiteral("OBTENDO INFORMAÇÕES DO CARTÃO, AGUARDE...");
    cancelarHabilitado = false;
    const bool aceito = consulteCartao(numero);
    prompt = QStringLiteral("PASSE O CARTÃO NA LEITORA");
    cancelarHabilitado = true;
    cartaoSomenteLeitura = aceito && cartaoBomba_;
    if (aceito) pagina = Pagina::Finalize;
}

bool TelaFidelidadeVenda::consulteCartao(const QString& numero) {
    consulta_ = ConsulteCartaoFidelidade(numero, cartaoDigitado, rfid_);
    if (!consulta_.aceito) return false;
    if (!consulta_.cartao.isEmpty() && consulta_.cartao != numero) {
        cartao = consulta_.cartao;
        frmMain().CartaoFidelidade = consulta_.cartao;
    }
    if (!consulta_.cliente.isEmpty()) cliente = consulta_.cliente;
    if (!consulta_.saldoAnterior.isEmpty()) {
        saldoAnterior = consulta_.saldoAnterior;
        novoSaldo = ValorToTextoMilhar(1, consulta_.saldo + pontos_);
    }
    return true;
}

void TelaFidelidadeVenda::tecla(int key, const QString& texto) {
    contagem = 0;
    aviso.clear();
    if (pagina == Pagina::PasseCartao) {
        const bool c = !rfid_ && TireAcentos(texto).compare(QLatin1String("C"), Qt::CaseInsensitive) == 0;
        if (c || (rfid_ && key == Qt::Key_F10)) cancele();
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F4) registre();
    else if (key == Qt::Key_Escape) retorne();
}

void TelaFidelidadeVenda::segundo() {
    if (contagem <= 0) return;
    --contagem;
    aviso = contagem > 0 ? QStringLiteral("ATENÇÃO: Se nenhuma tecla for pressionada, esta tela será fechada em ") +
                               QString::number(contagem) + QStringLiteral(" segundos...")
                         : QString();
    if (contagem == 0) cancele();
}

void TelaFidelidadeVenda::cancele() {
    if (!cancelarHabilitado) return;
    if (cartaoBomba_ && rfid_ && !frmMain().CartaoFidelidade.isEmpty()) {
        MostreInformacao(QStringLiteral("ATENÇÃO!\r\rEssa operação não poderá ser cancelada porque um cartão fidelidade foi "
                                        "informado no ato do abastecimento.\rPressione (ENTER) para continuar."));
        return;
    }
    fechado_ = true;
}

void TelaFidelidadeVenda::retorne() {
    pagina = Pagina::PasseCartao;
    cartao = QStringLiteral("NÃO INFORMADO");
    cliente = QStringLiteral("SEM COMUNICAÇÃO C/ O SERVIDOR");
    saldoAnterior = novoSaldo = QStringLiteral("(N/D)");
    if (!rfid_) {
        cartaoDigitado.clear();
        cartaoSomenteLeitura = false;
    }
}

void TelaFidelidadeVenda::registre() {
    monteComprovante();
    registrado_ = fechado_ = true;
}

void TelaFidelidadeVenda::monteComprovante() {
    const bool lpt = impressaoLPT;
    const bool ecf = !lpt && marcador("FIDELIDADE_IMPRESSAOCOMPROVANTE_ECF.ON");
    if (!lpt && !ecf) return;
    const EstadoMain& m = frmMain();
    const RedeFidelidade& rede = redeFidelidade();
    if (ecf && !marcador("FIDELIDADE_IMPRESSAOCOMPROVANTE_ECF_TODOS.ON") &&
        TfrmMyTimerDialog::MostreDialogo(QStringLiteral("ATENÇÃO"),
                                         QStringLiteral("Deseja imprimir o comprovante da transação FIDELIDADE?"),
                                         bdSim | bdNao, mrYes, 0, 0, 0) != mrYes)
        return;
    const int w = lpt ? 40 : (m.ModoDFe() ? int(ImpNF::ReturnColunas()) : int(m.ColunasECF));
    const QString cartaoLinha = AlinheTextoEsquerda(
        (rede.RFID ? cartao : IntToStrZeros(8, TextoToInteiro(cartao))) + QStringLiteral(" : ") + cliente, w);
    const QString nsuLinha = AlinheTextoEsquerda(AlinheTextoEsquerda(QStringLiteral("NSU"), 8) + QStringLiteral(" : ") + nsu, w);
    QStringList historico;
    for (const QString& linha : consulta_.linhas) {
        QStringList c;
        SepareCamposMinimo(DelimitadorCampos, linha, c, 50);
        if (c[0] != QLatin1String("10")) continue;
        const int32_t dia = c[9].toInt();
        const int minutos = c[10].toInt();
        const QString data = dia > 0 ? DataToDDMMAA(DiaSerialToData(dia)) + u' ' : QString(9, u' ');
        const QString hora = minutos > 0 ? MinutosToHora(minutos).left(5) + u' ' : QString(6, u' ');
        const Valor pontosLinha = TextoToValor(c[5]).vezes(TextoToValor(c[6]));
        historico << data + hora + AlinheTextoEsquerda(c[4], 17) + (w == 48 ? QString(8, u' ') : QString()) +
                         AlinheTextoDireita(ValorToTextoMilhar(1, pontosLinha), 7) +
                         (c[2].toInt() != 0 ? QStringLiteral("-") : QStringLiteral("+"));
    }
    QStringList l;
    if (lpt) {
        l << QStringLiteral("@") + CentralizeTexto(rede.NomeRede, 40);
        const QString quando = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yy hh:mm"));
        l << AlinheTextoEsquerda(m.NomeFantasia, 40 - quando.size() - 1) + u' ' + quando << cartaoLinha << nsuLinha
          << QString(40, u' ');
        if (consulta_.saldo.bruto() > 0) l << CentralizeTexto(QStringLiteral("Saldo anterior : ") + consulta_.saldoAnterior, 40);
        l << CentralizeTexto(QStringLiteral("Pontos adquiridos nesta compra :"), 40) << QStringLiteral("@") + CentralizeTexto(pontos, 40);
        if (!historico.isEmpty())
            l << CentralizeTexto(QStringLiteral("Histórico das últimas transações"), 40)
              << QStringLiteral("Data     Hora  Empresa           Pontos") << historico;
        l << QStringLiteral("** NÃO É VÁLIDO COMO DOCUMENTO FISCAL **");
        // The page printer of the station takes the receipt at once.
        ImpressoraRelatorio& impressora = impressoraRelatorio();
        impressora.Titulo = QStringLiteral("Transacao ") + nsu;
        impressora.Colunas = 40;
        if (impressora.Abra()) {
            int linha = 0;
            for (const QString& t : std::as_const(l)) impressora.Imprima(++linha, 1, t.startsWith(u'@') ? t.mid(1) : t);
            impressora.Feche();
        }
    } else {
        l << CentralizeTexto(QStringLiteral("** ") + rede.NomeRede + QStringLiteral(" **"), w) << QString(w, u' ') << cartaoLinha
          << nsuLinha << QString(w, u' ');
        if (consulta_.saldo.bruto() > 0)
            l << CentralizeTexto(QStringLiteral("SALDO ANTERIOR : ") + consulta_.saldoAnterior + QStringLiteral(" PTS"), w);
        l << CentralizeTexto(QStringLiteral("PONTOS ADQUIRIDOS NESTA COMPRA : ") + pontos, w);
        if (!marcador("FIDELIDADE_IMPRESSAOHISTORICO.OFF") && !historico.isEmpty())
            l << QString(w, u' ') << CentralizeTexto(QStringLiteral("** HISTORICO DAS ULTIMAS TRANSACOES **"), w)
              << (w == 48 ? QStringLiteral("DATA     HORA  EMPRESA                   PONTOS")
                          : QStringLiteral("DATA     HORA  EMPRESA           PONTOS"))
              << historico;
        if (m.UF != QLatin1String("MG")) l << AlinheTextoEsquerda(QStringLiteral("PDV - AUTOMACAO PARA POSTOS"), w);
    }
    QDir().mkpath(m.PastaTemp);
    GraveArquivoTexto(caminho(m.PastaTemp, ReturnSoDigitos(nsu) + QStringLiteral(".CMP")), l.join(QStringLiteral("\r\n")));
}

namespace {

// A coupon's transaction file written and not yet in the exchange, with no local record maybe:
// the step's own note, finished by the next start instead of asking the customer again.
QString pastaPendenteFidelidade(int32_t chaveCupom) {
    return caminho(frmMain().PastaPDV, QStringLiteral("FIDELIDADE_PENDENTE/") + QString::number(chaveCupom));
}

QString arquivoTransacoesLocais() { return caminho(frmMain().PastaDados, QStringLiteral("W6169FID01.DAT")); }

// 1 when the coupon has its local record, 0 when not, -1 when the file could not be read.
int transacaoLocalDoCupom(int32_t chaveCupom) {
    bool existe = false;
    if (!LeiaRegistrosDaChave<RegTransacaoFidelidade>(arquivoTransacoesLocais(), chaveCupom,
                                                      [&](const RegTransacaoFidelidade&) { existe = true; }))
        return -1;
    return existe ? 1 : 0;
}

// The coupon's local record, once and on the disk: it tells a later start the transaction was made.
void graveTransacaoLocal(int32_t chaveCupom, const QString& cartao, Valor pontos, const QString& digitos) {
    if (transacaoLocalDoCupom(chaveCupom) == 1) return;
    RegTransacaoFidelidade r;
    r.grave<"CUPOM">(chaveCupom);
    r.grave<"CARTAO">(TextoInteiroToValor(ReturnSoDigitos(cartao)));
    r.grave<"PONTOS">(pontos);
    r.grave<"IDENTIFICADOR">(TextoInteiroToValor(digitos));
    if (const uint8_t erro = GraveRegistroOrdenadoNoDisco(arquivoTransacoesLocais(), r, true))
        MostreMensagem(QStringLiteral("Erro ") + QString::number(erro) +
                       QStringLiteral(" ao salvar informações da transação em arquivo local!"));
}

bool entreguePendentes(int32_t chaveCupom) {
    return EntregueArquivosPendentes(pastaPendenteFidelidade(chaveCupom), pastaFidelidade(), QStringLiteral("*.SND"));
}

}  // namespace

bool ConcluaTransacaoFidelidadeDoCupom(int32_t chaveCupom) {
    const QDir pendente(pastaPendenteFidelidade(chaveCupom));
    const QStringList arquivos =
        pendente.exists() ? pendente.entryList({QStringLiteral("*.SND")}, QDir::Files) : QStringList();
    if (arquivos.isEmpty()) return transacaoLocalDoCupom(chaveCupom) == 1;
    // The file holds what the local record keeps: its card and the transaction's identifier.
    QStringList lista, cabecalho, cartao, itens;
    if (CarregueListaComControle(pendente.filePath(arquivos.first()), lista, ControleTransacaoFidelidadeP1,
                                 ControleTransacaoFidelidadeP2)) {
        SepareCamposMinimo(DelimitadorCampos, lista.value(0), cabecalho, 5);
        SepareCamposMinimo(DelimitadorCampos, lista.value(1), cartao, 3);
        graveTransacaoLocal(chaveCupom, cartao[1], ReturnDadosCupomFidelidade(chaveCupom, itens), cabecalho[3]);
    }
    entreguePendentes(chaveCupom);
    return true;
}

bool ExecuteFidelidadeRede(int32_t chaveCupom, QStringList& linhas, int segundos, const QString& cartaoBomba) {
    linhas.clear();
    QStringList lista;
    const Valor pontos = ReturnDadosCupomFidelidade(chaveCupom, lista);
    if (pontos.bruto() <= 0) return false;
    TelaFidelidadeVenda logica;
    logica.inicie(lista, pontos, segundos, cartaoBomba);
    {
        TfrmFidelidade_Venda tela(logica);
        operador().exibaModal(tela, QLatin1String(TfrmFidelidade_Venda::Nome));
    }
    if (!logica.registrado()) return false;
    const RedeFidelidade& rede = redeFidelidade();
    const EstadoMain& m = frmMain();
    const QString digitos = ReturnSoDigitos(logica.identificador());
    lista.prepend(JunteCamposDelimitados(DelimitadorCampos, {QStringLiteral("01"), m.CartaoFidelidade, logica.pontos}));
    lista.prepend(JunteCamposDelimitados(DelimitadorCampos, {QStringLiteral("00"), QString::number(rede.RedeID),
                                                             QString::number(rede.PDVID), digitos, QStringLiteral("0")}));
    const QString base = IntToStrZeros(4, rede.RedeID) + u'-' + digitos;
    const QString pendente = pastaPendenteFidelidade(chaveCupom);
    const QString temporario = caminho(pendente, base + QStringLiteral(".TTT"));
    for (;;) {
        // The transaction on the disk beside the till first, then its local record, then into the
        // exchange: a power cut anywhere leaves the next start what it needs to finish the step
        // without asking the customer again, and never the step noted with the transaction gone.
        if (CriePastaSincronizada(pendente) &&
            SalveListaComControle(lista, temporario, ControleTransacaoFidelidadeP1, ControleTransacaoFidelidadeP2) &&
            MovaArquivoSincronizado(encontreArquivo(temporario), caminho(pendente, base + QStringLiteral(".SND")))) {
            const QString comprovante = caminho(m.PastaTemp, ReturnSoDigitos(logica.nsu) + QStringLiteral(".CMP"));
            if (QFile::exists(comprovante)) {
                CarregueArquivoTexto(comprovante, linhas);
                QFile::remove(comprovante);
            }
            graveTransacaoLocal(chaveCupom, m.CartaoFidelidade, pontos, digitos);
            entreguePendentes(chaveCupom);
            break;
        }
        EmitaBipe();
        if (TfrmMyTimerDialog::MostreDialogo(
                QStringLiteral("ATENÇÃO - FIDELIDADE"),
                QStringLiteral("Erro em disco ao criar arquivo contendo a transação do programa de FIDELIDADE efetuada!\r"
                               "Verifique o espaço em disco e tente novamente!\r\rTentar novamente? (se NÃO, a transação "
                               "será automaticamente cancelada)."),
                bdSim | bdNao, mrYes, 0, 0, 0) != mrYes)
            break;
    }
    return true;
}
