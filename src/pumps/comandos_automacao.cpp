#include "pumps/comandos_automacao.h"

#include "common/arquivo_texto.h"
#include "common/arquivos.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/codec.h"
#include "common/desktop.h"
#include "common/estado.h"
#include "common/lista_controle.h"
#include "common/mensagens.h"
#include "common/parada.h"
#include "common/relogio.h"
#include "common/texto.h"
#include "common/valores.h"
#include "common/verificacao.h"
#include "common/verificacao_constantes.h"
#include "data/bd.h"
#include "data/erro_bd.h"
#include "data/placa_automacao.h"
#include "data/records/layout.h"
#include "pumps/cache_bicos.h"
#include "pumps/multiplas_automacoes.h"
#include "pumps/opcoes_automacao.h"
#include "pumps/modulo_simulado.h"
#include "pumps/painel_bicos.h"
#include "registry/nozzles/listas_bicos.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

const QString SemResposta = QStringLiteral("MÓDULO DE LEITURA DE BOMBAS:\r\rNão houve resposta ao comunicar com o "
                                           "módulo de leitura de bombas. Peça ao gerente responsável verificar se o "
                                           "mesmo está on-line.!");

struct LayoutAbastecimentoRET {
    static constexpr int Tamanho = 92;
    static constexpr CampoRegistro Campos[] = {
        {"CODIGO", 0, campo::Int32},
        {"BAIXADO", 4, campo::UInt8},
        {"HEXA", 5, campo::Texto(2)},
        {"RESERVADO1", 8, campo::Bytes(4)},
        {"PPL", 12, campo::Moeda},
        {"VOLUME", 20, campo::Moeda},
        {"VALOR", 28, campo::Moeda},
        {"RESERVADO2", 36, campo::Bytes(8)},
        {"DIA", 44, campo::Int32},
        {"HORA", 48, campo::Texto(5)},
        {"RESERVADO3", 54, campo::Bytes(38)},
    };
};
using RegAbastecimentoRET = Registro<LayoutAbastecimentoRET>;

QString arquivoK(const QString& pasta, const QString& chave, const char* extensao) {
    return caminho(pasta, chave + QLatin1String(extensao));
}

// Lines in Windows-1252 with CR LF after each.
bool graveLinhas(const QString& arquivo, const QStringList& linhas) {
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    QByteArray bytes;
    for (const QString& l : linhas) bytes += Codec::paraWin1252(l) + "\r\n";
    return f.write(bytes) == bytes.size() && f.flush();
}

// K.DIR names this till's response folder for the module; with several boards the relay brings
// the answers and no K.DIR is written.
bool graveDIR(const QString& chave) {
    const ConfigComandosAutomacao& c = configComandosAutomacao();
    if (c.MultiplasAutomacoes) return true;
    return graveLinhas(arquivoK(c.PastaRequisicao, chave, ".DIR"), {comBarra(c.PastaResposta)});
}

// Every exchange writes K.DIR, then K.TTT, then K.ASK once the request is complete: the module
// reads a request only after its K.ASK appears.
bool envieTTT(const QString& chave, const std::function<bool(const QString&)>& grave) {
    const ConfigComandosAutomacao& c = configComandosAutomacao();
    if (!graveDIR(chave)) return false;
    const QString ttt = arquivoK(c.PastaRequisicao, chave, ".TTT");
    if (!grave(ttt)) return false;
    return RenomeieArquivo(ttt, arquivoK(c.PastaRequisicao, chave, ".ASK"));
}

bool envie(const QString& chave, const QStringList& linhas) {
    return envieTTT(chave, [&](const QString& ttt) { return graveLinhas(ttt, linhas); });
}

// The key of a command; with several boards the board's number and "_" in front. Empty, after
// the log line, when the board a command needs was not given.
QString chaveComando(const QString& nome, int placa, bool exigida) {
    const ConfigComandosAutomacao& c = configComandosAutomacao();
    if (!c.MultiplasAutomacoes) return GerarIdentificadorUnico(nome);
    if (exigida && placa < 1) {
        frmMain().SystemLog(QString::fromUtf8(ErroNumeroAutomacao) + QStringLiteral(": ") + nome);
        return {};
    }
    return QString::number(placa) + '_' + GerarIdentificadorUnico(nome);
}

// The board that reads a nozzle, by the map of its address; 0 with one module, -1 (after telling
// the operator) when the map has no board for it.
int placaDoBico(const QString& hexa, const QString& falha) {
    if (!configComandosAutomacao().MultiplasAutomacoes) return 0;
    QString erro = QStringLiteral("O registro de conversão de hexa não foi encontrado");
    try {
        const auto conversao = TPlacaAutomacaoConversaoHexa::ObterPorHexaPemu(hexa, &BD().IB_ConnectionAUT);
        if (conversao && !conversao->DELETED && conversao->PlacaAutomacaoMain)
            return conversao->PlacaAutomacaoMain->NUMERO;
    } catch (const ExcecaoBD& e) {
        erro = e.mensagem();
    }
    frmMain().GravarLogMensal(QStringLiteral("Erro ao obter número da placa de automação através do hexa PEMU \"") +
                              hexa + QStringLiteral("\": ") + erro);
    MostreErro(QStringLiteral("MÓDULO DE LEITURA DE BOMBAS (Múltiplas automações):\r\r") + falha +
               QStringLiteral("\rPeça ao gerente responsável para verificar o problema.\rVerifique no módulo gerencial "
                              "se o cadastro do bico está com a informação de múltipla automação preenchida "
                              "corretamente."));
    return -1;
}

// The module may write its reply in place: the reply is taken only once nobody else has it open.
bool disponivel(const QString& arquivo) { return QFile::exists(arquivo) && ArquivoLiberadoPeloEscritor(arquivo); }

// Loop R: a 10 ms pause then a look for K.RET, up to passes pauses.
bool aguardeRET(const QString& chave, int passes) {
    const QString ret = arquivoK(configComandosAutomacao().PastaResposta, chave, ".RET");
    frmMain().MostrarStatus(QStringLiteral("Comunicando com o módulo de leitura de bombas..."));
    bool veio = false;
    // A stop of the program ends the wait as a module that did not answer.
    for (int i = 1; i <= passes && !veio && !ParadaSolicitada(); ++i) {
        AguardeMilissegundos(10);
        if (i == passes) break;
        veio = disponivel(ret);
    }
    frmMain().MostrarStatus({});
    return veio;
}

// Loop O: K.OK or K.ERR.
enum class RespostaO { Nenhuma, Ok, Erro, Ambas };
RespostaO aguardeO(const QString& chave) {
    const ConfigComandosAutomacao& c = configComandosAutomacao();
    const QString ok = arquivoK(c.PastaResposta, chave, ".OK"), err = arquivoK(c.PastaResposta, chave, ".ERR");
    frmMain().MostrarStatus(QStringLiteral("Comunicando com o módulo de leitura de bombas..."));
    RespostaO r = RespostaO::Nenhuma;
    for (int i = 0; i < 100 * c.TempoResposta && r == RespostaO::Nenhuma && !ParadaSolicitada(); ++i) {
        AguardeMilissegundos(10);
        const bool temOk = disponivel(ok), temErr = disponivel(err);
        if (temOk && temErr) r = RespostaO::Ambas;
        else if (temOk) r = RespostaO::Ok;
        else if (temErr) r = RespostaO::Erro;
    }
    frmMain().MostrarStatus({});
    ApagueArquivo(arquivoK(c.PastaRequisicao, chave, ".ASK"));
    return r;
}

QString primeiraLinha(const QString& arquivo) {
    QStringList l;
    CarregueArquivoTexto(arquivo, l);
    return l.value(0);
}

void apagueRespostasO(const QString& chave) {
    const ConfigComandosAutomacao& c = configComandosAutomacao();
    ApagueArquivo(arquivoK(c.PastaResposta, chave, ".OK"));
    ApagueArquivo(arquivoK(c.PastaResposta, chave, ".ERR"));
}

QString hexaDoBico(int32_t bico) {
    QString hexa = cacheBicos().BICOS_ReturnHexa(bico);
    if (hexa.size() == 1) hexa.prepend('0');
    return hexa;
}

bool encerrante(const char* nome, const QString& falha, int32_t bico, bool mostrar, QString& texto) {
    texto = QStringLiteral("ERRO");
    const QString hexa = hexaDoBico(bico);
    if (hexa.compare(QLatin1String("ND"), Qt::CaseInsensitive) == 0) return false;
    const int placa = placaDoBico(hexa, falha);
    if (placa < 0) return false;
    const QString chave = chaveComando(QString::fromLatin1(nome), placa, false);
    if (!envie(chave, {hexa})) return false;
    const RespostaO r = aguardeO(chave);
    const QString pasta = configComandosAutomacao().PastaResposta;
    // Only a reading is a reading: an empty reply, text or noise leaves "ERRO", never a 0.
    Valor lido;
    if (r == RespostaO::Ok || r == RespostaO::Ambas) {
        const QString linha = primeiraLinha(arquivoK(pasta, chave, ".OK")).trimmed();
        if (LeiaTextoEncerrante(linha, lido)) texto = linha;
    }
    if ((r == RespostaO::Erro || r == RespostaO::Ambas) && mostrar)
        MostreErro(QStringLiteral("MÓDULO DE LEITURA DE BOMBAS:\rERRO - Bomba NÃO responde ou sendo utilizada."));
    if (r == RespostaO::Nenhuma && mostrar) MostreErro(SemResposta);
    apagueRespostasO(chave);
    return texto != QLatin1String("ERRO");
}

// What the module learns of the station besides its nozzles: the attendants' and the customers'
// cards, the document mode and the Sem Parar toll-tag options. False when a card list the back
// office left does not read whole: sent in part, it would take the missing cards from the module.
bool linhasCadastroAutomacao(QStringList& linhas) {
    const EstadoMain& e = frmMain();
    const ConfigComandosAutomacao& c = configComandosAutomacao();
    linhas.clear();
    QStringList arquivo;
    for (const char* nome : {"WF6169178.PEMU", "WF6169178C.PEMU"}) {
        const QString lista = encontreArquivo(e.PastaShare, QString::fromLatin1(nome));
        if (!LeiaArquivoExternoRelatando(lista, arquivo, DelimitadorCampos)) {
            if (QFileInfo::exists(lista)) return false;
            continue;
        }
        const bool clientes = qstrcmp(nome, "WF6169178C.PEMU") == 0;
        for (QString l : arquivo) {
            if (l.trimmed().isEmpty()) continue;
            linhas << (clientes ? QStringLiteral("ID_CLIENTE=") + ExtraiaProximoCampo(DelimitadorCampos, l)
                                : QStringLiteral("ID_FUNCIONARIO=") + l);
        }
    }
    if (e.ModoDFe()) linhas << QStringLiteral("MODODFE_SEM_PAF=SIM");
    linhas << QStringLiteral("SEM_PARAR_BICOS=") + (c.SemPararAtivo ? c.SemPararBicos : QString())
           << QStringLiteral("SEM_PARAR_ENDERECO_WEBSERVICE=") + c.SemPararEnderecoWebService
           << QStringLiteral("SEM_PARAR_CODIGO_ESTABELECIMENTO=") + c.SemPararCodEstabelecimento
           << QStringLiteral("SEM_PARAR_TIMEOUT_WEBSERVICE=20");
    return true;
}

}  // namespace

bool LeiaTextoEncerrante(const QString& texto, Valor& encerrante) {
    // The module writes its totalizers with their three decimals: fewer is a reply not whole.
    static const QRegularExpression leitura(QStringLiteral("^[0-9]{1,12}[,.][0-9]{3}$"));
    const QString t = texto.trimmed();
    if (!leitura.match(t).hasMatch()) return false;
    bool ok = false;
    const Valor v = TextoToValor3Dec(t, &ok);
    if (!ok) return false;
    encerrante = v;
    return true;
}

ConfigComandosAutomacao& configComandosAutomacao() {
    static ConfigComandosAutomacao c = [] {
        ConfigComandosAutomacao r;
        DefinaPastasAutomacao(r);
        return r;
    }();
    return c;
}

void DefinaPastasAutomacao(ConfigComandosAutomacao& c) {
    // Several boards: the relay takes the requests from this till's own folder.
    c.PastaRequisicao = caminho(c.MultiplasAutomacoes ? comBarra(frmMain().PastaPrograma) : PastaModuloAutomacao(),
                                QStringLiteral("AUTOMACAO/REQ/"));
    c.PastaResposta = caminho(comBarra(frmMain().PastaPrograma), QStringLiteral("AUTOMACAO/RESP/"));
}

QString PastaModuloAutomacao() {
    const EstadoMain& e = frmMain();
    return comBarra(e.AutDiretorio.trimmed().isEmpty() ? e.PastaPrograma : e.AutDiretorio);
}

QString GerarIdentificadorUnico(const QString& nome) {
    const QDateTime agora = relogio().agora();
    return nome + '-' + IntToStrZeros(7, ReturnDiaSerialHoje()) +
           IntToStrZeros(7, agora.time().msecsSinceStartOfDay() / 1000) + QString::number(relogio().milissegundos());
}

QString ArquivoAbastecimentoAll() {
    return caminho(configComandosAutomacao().PastaResposta,
                   QStringLiteral("ABASTECIMENTO_ALL-") + frmMain().NomeMaquina + QStringLiteral(".RET"));
}

bool Qevo_AddDir(QString& versao) {
    const ConfigComandosAutomacao& c = configComandosAutomacao();
    if (!QDir(c.PastaRequisicao).exists()) return false;
    QDir().mkpath(c.PastaResposta);
    QStringList linhas{comBarra(QDir(frmMain().PastaPrograma).absolutePath()) + QStringLiteral("AUTOMACAO/")};
    QStringList lista;
    ListeIdentificacaoBicos(lista);
    for (const QString& l : lista) linhas << QStringLiteral("IDBICO=") + l;
    QStringList cadastro;
    if (!linhasCadastroAutomacao(cadastro)) return false;
    linhas << cadastro;
    // The special prices of the attendants' RFID cards per nozzle, as one block.
    PrecoEspecialViaRFID_ExporteTabelaPrecoPorBico(lista);
    if (!lista.isEmpty()) linhas << lista << QString();
    const QString chave = chaveComando(QStringLiteral("ADD_DIR"), c.NumeroAutomacao, true);
    if (chave.isEmpty() || !envie(chave, linhas)) return false;
    frmMain().MostrarStatus(QStringLiteral("Setando configurações do servidor de automação..."));
    bool veio = aguardeRET(chave, 100 * c.TempoResposta);
    const QString ret = arquivoK(c.PastaResposta, chave, ".RET");
    QStringList r;
    // The module's answer read whole, or it is no answer.
    if (veio && !LeiaArquivoExternoRelatando(ret, r)) veio = false;
    if (veio) {
        IdentidadeAutomacao& id = identidadeAutomacao();
        versao = id.VersaoModulo = r.value(0);
        id.TipoAutomacao = r.value(1).trimmed().toInt();
        id.EncerranteDigitavel = r.value(2).contains(QLatin1String("MECANICA"));
        id.BicosEncerranteDigitavel = r.value(3);
        id.IdentificacaoFrentista = r.value(4) == QLatin1String("PEMUID=ON");
        Valor modulo;
        for (const QString& l : r)
            if (l.startsWith(QLatin1String("DATA_HORA="), Qt::CaseInsensitive)) {
                modulo = TextoToValor4Dec(l.mid(10).trimmed());
                break;
            }
        const Valor agora = ReturnSegundosAgora();
        if (!(modulo > Valor())) modulo = agora;
        id.DiferencaRelogio = agora - modulo;
        const Valor limite = Valor::deInteiro(300);
        if (id.DiferencaRelogio > limite || -id.DiferencaRelogio > limite)
            frmMain().CaixaLog(0, QStringLiteral("ATENÇÃO - Data e hora do servidor de automação com diferença superior "
                                                 "a 5 minutos para o PDV!"));
    }
    ApagueArquivo(ret);
    ApagueArquivo(arquivoK(c.PastaRequisicao, chave, ".ASK"));
    return veio;
}

bool Qevo_ModuloAtivo() {
    const ConfigComandosAutomacao& c = configComandosAutomacao();
    const QString chave = chaveComando(QStringLiteral("MODULOATIVO"), c.NumeroAutomacao, true);
    if (chave.isEmpty() || !envie(chave, {QStringLiteral("REQ")})) return false;
    const bool veio = aguardeRET(chave, 400 * c.TempoResposta);
    ApagueArquivo(arquivoK(c.PastaResposta, chave, ".RET"));
    return veio;
}

bool Qevo_AbastecimentoAll(bool mostrarStatus) {
    const ConfigComandosAutomacao& c = configComandosAutomacao();
    // Asked of every board at once: the key carries none.
    const QString chave = GerarIdentificadorUnico(QStringLiteral("ABASTECIMENTO_ALL"));
    if (!envie(chave, {QStringLiteral("REQ")})) return false;
    (void)mostrarStatus;
    const bool veio = aguardeRET(chave, 100 * c.TempoResposta);
    const QString ret = arquivoK(c.PastaResposta, chave, ".RET");
    // No stale list survives: the old one goes whatever the module answered.
    const QString fixo = ArquivoAbastecimentoAll();
    if (QFile::exists(fixo)) ApagueArquivo(fixo);
    if (!veio) return false;
    if (QFileInfo(ret).size() == 0) {
        ApagueArquivo(ret);
        return false;
    }
    return RenomeieArquivo(ret, fixo);
}

bool Qevo_GetEncerrante(int32_t bico, bool mostrar, QString& texto) {
    return encerrante("GETENCERRANTE_DP-", QStringLiteral("Falha ao ler encerrante do bico."), bico, mostrar, texto);
}

bool Qevo_GetEncerranteSemPendencias(int32_t bico, bool mostrar, QString& texto) {
    return encerrante("GETENCERRANTE-", QStringLiteral("Falha ao ler encerrante do bico sem descontar pendência."), bico,
                      mostrar, texto);
}

bool Qevo_SetPreco(int32_t bico, int nivel, Valor preco) {
    const QString hexa = hexaDoBico(bico);
    if (hexa.compare(QLatin1String("ND"), Qt::CaseInsensitive) == 0) return false;
    const int placa = placaDoBico(hexa, QStringLiteral("Falha ao enviar preço de venda para o bico."));
    if (placa < 0) return false;
    const QString chave = chaveComando(QStringLiteral("SETPRECO"), placa, false);
    if (!envie(chave, {hexa, QString::number(nivel), ValorToTexto3Dec(preco)})) return false;
    const RespostaO r = aguardeO(chave);
    const QString pasta = configComandosAutomacao().PastaResposta;
    if (r == RespostaO::Erro)
        MostreErro(QStringLiteral("MÓDULO DE LEITURA DE BOMBAS:\r") + primeiraLinha(arquivoK(pasta, chave, ".ERR")));
    apagueRespostasO(chave);
    return r == RespostaO::Ok || r == RespostaO::Ambas;
}

void Qevo_Shutdown() {
    const QString chave = chaveComando(QStringLiteral("SHUTDOWN"), configComandosAutomacao().NumeroAutomacao, true);
    if (!chave.isEmpty()) envie(chave, {QStringLiteral("REQUISITANDO DESLIGAMENTO DO MODULO")});
}

void Qevo_EnvieInformacoesEstoque(const QStringList& linhas) {
    if (linhas.isEmpty()) return;
    const EstadoMain& e = frmMain();
    const ConfigComandosAutomacao& c = configComandosAutomacao();
    QString chave = QStringLiteral("TM_ESTINFO_") + QString::number(e.NumeroPDV) + '_' + e.NomeMaquina;
    if (c.MultiplasAutomacoes) chave.prepend(QString::number(c.NumeroAutomacaoPrincipal) + '_');
    const QString ask = arquivoK(c.PastaRequisicao, chave, ".ASK");
    if (QFile::exists(ask)) ApagueArquivo(ask);
    envie(chave, linhas);
}

namespace {

bool mesmoAbastecimento(const AbastecimentoRET& a, const AbastecimentoRET& b) {
    return a.Baixado == b.Baixado && a.Hexa == b.Hexa && a.Ppl == b.Ppl && a.Volume == b.Volume && a.Valor_ == b.Valor_ &&
           a.Dia == b.Dia && a.Hora == b.Hora;
}

QString textoListaRecusada(const QString& motivo) {
    return QStringLiteral("ATENÇÃO\rA lista de abastecimentos do módulo de automação das bombas foi recusada: ") + motivo +
           QStringLiteral(".\rNenhum abastecimento foi listado. Verifique o módulo e tente novamente.");
}

}  // namespace

bool LeiaAbastecimentosRET(std::vector<AbastecimentoRET>& lista, const QDate& hoje, QString* falha) {
    lista.clear();
    if (falha) falha->clear();
    const auto recuse = [&](const QString& motivo) {
        const QString texto = textoListaRecusada(motivo);
        frmMain().SystemLog(QString(texto).replace('\r', ' '));
        if (falha) *falha = texto;
        return false;
    };
    QFile f(ArquivoAbastecimentoAll());
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = f.readAll();
    // A list that ends inside a record was cut: what it holds of the rest is not known.
    if (bytes.size() % RegAbastecimentoRET::Tamanho != 0)
        return recuse(QStringLiteral("veio cortada (%1 bytes, registros de %2)").arg(bytes.size()).arg(RegAbastecimentoRET::Tamanho));
    std::vector<AbastecimentoRET> lidos;
    for (qsizetype p = 0; p + RegAbastecimentoRET::Tamanho <= bytes.size(); p += RegAbastecimentoRET::Tamanho) {
        const RegAbastecimentoRET r = RegAbastecimentoRET::deBytes(QByteArrayView(bytes.constData() + p, RegAbastecimentoRET::Tamanho));
        AbastecimentoRET a;
        a.Codigo = r.leia<"CODIGO">();
        a.Baixado = r.leia<"BAIXADO">() != 0;
        a.Hexa = r.leia<"HEXA">();
        a.Ppl = r.leia<"PPL">();
        a.Volume = r.leia<"VOLUME">();
        a.Valor_ = r.leia<"VALOR">();
        a.Dia = r.leia<"DIA">();
        a.Hora = r.leia<"HORA">();
        // A fueling code is one fueling: the same record twice is listed once; two that differ
        // leave no way to tell what the pump delivered.
        const auto antes = std::find_if(lidos.begin(), lidos.end(), [&](const AbastecimentoRET& b) { return b.Codigo == a.Codigo; });
        if (antes != lidos.end()) {
            if (!mesmoAbastecimento(*antes, a))
                return recuse(QStringLiteral("o abastecimento %1 veio duas vezes com dados diferentes (R$ %2 e R$ %3)")
                                  .arg(a.Codigo)
                                  .arg(ValorToTexto(antes->Valor_), ValorToTexto(a.Valor_)));
            frmMain().SystemLog(QStringLiteral("Abastecimento %1 repetido na lista do módulo: listado uma vez").arg(a.Codigo));
            continue;
        }
        lidos.push_back(a);
    }
    for (AbastecimentoRET& a : lidos) {
        // A pump never delivers less than nothing: such a record would be sold as a refund.
        if (a.Volume < Valor() || a.Valor_ < Valor() || a.Ppl < Valor()) {
            frmMain().SystemLog(QStringLiteral("Abastecimento %1 recusado: volume, valor ou preço negativo").arg(a.Codigo));
            continue;
        }
        if (a.Dia >= 1 && a.Dia <= 31) a.Data = DataDoDiaDoMes(a.Dia, hoje);
        lista.push_back(a);
    }
    return true;
}

// ------------------------------------------------------------------ scheduled prices, settings

namespace {

using namespace ConstantesVerificacao;

// A loop-O exchange of the station-wide commands: the refusal shown for the SET commands, the
// no-answer message for all. True when K.OK came; lerOk, when given, reads it before it goes.
bool trocaO(const QString& nome, const std::function<bool(const QString&)>& grave, bool mostrarRecusa,
            const std::function<bool(const QString&)>& lerOk = {}) {
    const ConfigComandosAutomacao& c = configComandosAutomacao();
    const QString chave = chaveComando(nome, c.NumeroAutomacaoPrincipal, false);
    if (!envieTTT(chave, grave)) return false;
    const RespostaO r = aguardeO(chave);
    bool ok = r == RespostaO::Ok || r == RespostaO::Ambas;
    if (ok && lerOk) ok = lerOk(arquivoK(c.PastaResposta, chave, ".OK"));
    if ((r == RespostaO::Erro || r == RespostaO::Ambas) && mostrarRecusa)
        MostreErro(QStringLiteral("MÓDULO DE LEITURA DE BOMBAS:\r") + primeiraLinha(arquivoK(c.PastaResposta, chave, ".ERR")));
    if (r == RespostaO::Nenhuma) MostreErro(SemResposta);
    apagueRespostasO(chave);
    return ok;
}

std::function<bool(const QString&)> pedido(const QString& texto) {
    return [texto](const QString& ttt) { return graveLinhas(ttt, {texto}); };
}

QString controlePreco(const QString& hexa, const QString& preco) {
    return ReturnCodigoControle(hexa + preco, AutomacaoProgramacaoP1, AutomacaoProgramacaoP2);
}

QString campos(const QStringList& valores) {
    QString r;
    for (const QString& v : valores) r += DelimitadorCampos + v + DelimitadorCampos;
    return r;
}

// A check-lined answer of the module, its lines without the check lines when it verifies.
bool leiaVerificada(const QString& arquivo, QStringList& destino, int p1, int p2) {
    QStringList lista;
    if (!QFile::exists(arquivo) || !CarregueListaComControle(arquivo, lista, p1, p2)) return false;
    destino = lista;
    return true;
}

}  // namespace

bool Qevo_SetProgMudancaPreco(const QStringList& programacao) {
    if (programacao.size() <= 2) {
        MostreErro(QStringLiteral("Programação enviada inválida (linhas insuficientes)!"));
        return false;
    }
    QStringList linhas{programacao[0], programacao[1]};
    for (int i = 2; i < programacao.size(); ++i) {
        QString linha = programacao[i];
        const QString bico = ExtraiaProximoCampo(DelimitadorCampos, linha);
        const QString preco = ExtraiaProximoCampo(DelimitadorCampos, linha);
        if (TextoToInteiro(bico) <= 0) {
            MostreErro(QStringLiteral("Número do bico programado inválido (") + bico + QStringLiteral(")!"));
            return false;
        }
        const QString hexa = hexaDoBico(TextoToInteiro(bico));
        linhas << campos({hexa, preco, controlePreco(hexa, preco)});
    }
    // The list goes as one text, with the empty line that ends it.
    linhas << QString();
    return trocaO(QStringLiteral("SETPROGMUDANCAPRECO-"), [&](const QString& ttt) { return graveLinhas(ttt, linhas); }, true);
}

bool Qevo_GetProgMudancaPreco(QStringList& programacao) {
    QStringList lidas;
    const auto leia = [&](const QString& ok) {
        QStringList linhas;
        if (!CarregueArquivoTexto(ok, linhas)) return false;
        ApagueArquivo(ok);
        if (linhas.size() <= 2) {
            MostreErro(QStringLiteral("Erro ao ler arquivo de programação pendente (número de linhas inválido)!"));
            return false;
        }
        if (!DataValida(linhas[0])) {
            MostreErro(QStringLiteral("Data programada para mudança de preços inválida!"));
            return false;
        }
        if (!HoraValida(linhas[1])) {
            MostreErro(QStringLiteral("Hora programada para mudança de preços inválida!"));
            return false;
        }
        for (int i = 2; i < linhas.size(); ++i) {
            QString linha = linhas[i];
            const QString hexa = ExtraiaProximoCampo(DelimitadorCampos, linha);
            if (hexa.isEmpty()) continue;
            const QString preco = ExtraiaProximoCampo(DelimitadorCampos, linha);
            if (ExtraiaProximoCampo(DelimitadorCampos, linha) != controlePreco(hexa, preco)) {
                MostreErro(QStringLiteral("Programação retornada inválida (checksum incorreto)!"));
                return false;
            }
            linhas[i] = campos({QString::number(cacheBicos().BICOS_ReturnBicoByHexa(hexa)), preco});
        }
        lidas = linhas;
        return true;
    };
    if (!trocaO(QStringLiteral("GETPROGMUDANCAPRECO"),
                pedido(QStringLiteral("REQUISITANDO PROGRAMAÇÃO DE MUDANÇA AUTOMÁTICA DE PREÇOS PENDENTE")), false, leia))
        return false;
    programacao = lidas;
    return true;
}

bool Qevo_DeleteProgMudancaPreco() {
    return trocaO(QStringLiteral("DELETEPROGMUDANCAPRECO"),
                  pedido(QStringLiteral("EXCLUINDO PROGRAMAÇÃO DE MUDANÇA AUTOMÁTICA DE PREÇOS PENDENTE")), false);
}

bool Qevo_SetConfig(const QStringList& configuracoes) {
    return trocaO(QStringLiteral("SETCONFIG"), [&](const QString& ttt) {
        if (SalveListaComControle(configuracoes, ttt, AutomacaoConfigP1, AutomacaoConfigP2)) return true;
        MostreErro(QStringLiteral("Erro ao salvar arquivo validado de configurações em disco!"));
        return false;
    }, true);
}

bool Qevo_GetConfig(QStringList& configuracoes) {
    return trocaO(QStringLiteral("GETCONFIG"), pedido(QStringLiteral("REQUISITANDO CONFIGURAÇÃO DO SISTEMA")), false,
                  [&](const QString& ok) { return leiaVerificada(ok, configuracoes, AutomacaoConfigP1, AutomacaoConfigP2); });
}

bool Qevo_SetProgAutoBloqueioBicos(const QStringList& programacao) {
    if (programacao.size() <= 1) {
        MostreErro(QStringLiteral("Programação enviada inválida (linhas insuficientes)!"));
        return false;
    }
    bool gravada = true;
    const bool ok = trocaO(QStringLiteral("SETPROGAUTOBLOQUEIOBICOS"), [&](const QString& ttt) {
        gravada = SalveListaComControle(programacao, ttt, AutomacaoProgramacaoP1, AutomacaoProgramacaoP2);
        return gravada;
    }, true);
    if (!gravada) {
        const QString texto = QStringLiteral("Erro ao criar arquivo validado da programação em disco!");
        frmMain().SystemLog(texto);
        MostreErro(texto);
    }
    return ok;
}

bool Qevo_GetProgAutoBloqueioBicos(QStringList& programacao) {
    return trocaO(QStringLiteral("GETPROGAUTOBLOQUEIOBICOS"),
                  pedido(QStringLiteral("REQUISITANDO PROGRAMAÇÃO DE AUTO-BLOQUEIO DOS BICOS")), false,
                  [&](const QString& ok) {
                      return leiaVerificada(ok, programacao, AutomacaoProgramacaoP1, AutomacaoProgramacaoP2);
                  });
}

// ------------------------------------------------------------------ RFID cards

namespace {

// Loop S: 20 looks for K.RET, each after a pause; the time-out after a 21st pause. The first line
// of the answer in capitals, or nothing on a time-out; every file of the exchange goes.
bool trocaRFID(const QString& chave, const QString& pedidoTexto, QString& resposta) {
    const ConfigComandosAutomacao& c = configComandosAutomacao();
    const QString ret = arquivoK(c.PastaResposta, chave, ".RET");
    const auto limpe = [&] {
        for (const char* ext : {".ASK", ".DIR"})
            if (QFile::exists(arquivoK(c.PastaRequisicao, chave, ext))) ApagueArquivo(arquivoK(c.PastaRequisicao, chave, ext));
        if (QFile::exists(ret)) ApagueArquivo(ret);
    };
    if (!envie(chave, {pedidoTexto})) {
        limpe();
        return false;
    }
    frmMain().MostrarStatus(QStringLiteral("Comunicando com o módulo de leitura de bombas..."));
    bool veio = false;
    for (int i = 0; i < 20 && !veio && !ParadaSolicitada(); ++i) {
        AguardeMilissegundos(c.PausaRFID);
        veio = disponivel(ret);
    }
    if (!veio && !ParadaSolicitada()) AguardeMilissegundos(c.PausaRFID);
    frmMain().MostrarStatus({});
    if (veio) resposta = UpperCaseAcentuado(primeiraLinha(ret));
    limpe();
    return veio;
}

}  // namespace

int32_t Qevo_CartaoRFID(QChar operacao, const QString& cartao) {
    const QString letra(operacao);
    const QString chave = chaveComando(letra + QStringLiteral("_RFID"), configComandosAutomacao().NumeroAutomacao, true);
    if (chave.isEmpty()) return 0;
    const QString pedido = letra + QStringLiteral("_RFID_REQ=") +
                           campos({cartao, QStringLiteral("0000"), QStringLiteral("2359"), QStringLiteral("0000"),
                                   QStringLiteral("2359")});
    QString resposta;
    if (!trocaRFID(chave, pedido, resposta)) {
        MostreErro(operacao == QLatin1Char('G')
                       ? QStringLiteral("ATENÇÃO\r\rNÃO houve resposta do módulo de automação das bombas para o pedido "
                                        "de gravação de cartão RFID!")
                       : QStringLiteral("ATENÇÃO\r\rNÃO houve resposta do módulo de automação das bombas para o pedido "
                                        "de exclusão de cartão RFID!"));
        return 0;
    }
    if (resposta.startsWith(QLatin1String("ERRO"))) {
        MostreErro(QStringLiteral("RESPOSTA DO MÓDULO DE AUTOMAÇÃO DAS BOMBAS\r\r") + resposta);
        return 0;
    }
    const QString prefixo = letra.toUpper() + QStringLiteral("_RFID_RET=");
    if (!resposta.startsWith(prefixo)) return 0;
    bool ok = false;
    const int32_t id = resposta.mid(prefixo.size()).trimmed().toInt(&ok);
    return ok ? id : 0;
}

bool Qevo_SincroniaRFID() {
    const QString chave = chaveComando(QStringLiteral("SYNC_RFID"), configComandosAutomacao().NumeroAutomacao, true);
    if (chave.isEmpty()) return false;
    EstadoMain& e = frmMain();
    e.ProcessandoAbrirSemBarra(QStringLiteral("Comunicando com o módulo de leitura das bombas..."));
    QString resposta;
    const bool veio = trocaRFID(chave, QStringLiteral("STATUS"), resposta);
    e.ProcessandoFechar();
    if (!veio) {
        MostreDialogoMensagem(QStringLiteral("ATENÇÃO"),
                              QStringLiteral("NÃO houve resposta do módulo de automação das bombas para a consulta de "
                                             "sincronia da tabela de cartões RFID!"),
                              mtWarning, 0, 0, mbOK);
        return false;
    }
    if (resposta.startsWith(QLatin1String("OK"))) return true;
    MostreDialogoMensagem(QStringLiteral("RETORNO DO MÓDULO PEMU AUTOMAÇÃO"), resposta, mtWarning, 0, 0, mbOK);
    return false;
}

// ------------------------------------------------------------------ start-up

bool InicieModuloAutomacao() {
    EstadoMain& e = frmMain();
    ConfigComandosAutomacao& c = configComandosAutomacao();
    // The folders of the station and settings the till starts with.
    CarregueOpcoesAutomacao();
    DefinaPastasAutomacao(c);
    if (c.MultiplasAutomacoes) QDir().mkpath(c.PastaRequisicao);
    e.MostrarStatus(QStringLiteral("Inicializando módulo de leitura de bombas, aguarde..."));
    // The wait gives a module time to settle; the simulated one is seen serving already.
    if (c.EsperaInicial > 0 && !ModuloAutomacaoSimuladoServindo()) AguardeMilissegundos(c.EsperaInicial);
    QString versao;
    if (c.MultiplasAutomacoes) {
        e.MostrarStatus({});
        if (!InicieMultiplasAutomacoes()) return false;
        versao = identidadeAutomacao().VersaoModulo;
    }
    bool ativo = c.MultiplasAutomacoes || (!ParadaSolicitada() && Qevo_AddDir(versao));
    if (ativo && !c.MultiplasAutomacoes) {
        e.MostrarStatus(QStringLiteral("Verificando módulo de leitura de bombas, aguarde..."));
        ativo = Qevo_ModuloAtivo();
    }
    e.MostrarStatus({});
    if (ParadaSolicitada()) return false;
    if (!ativo) {
        const QString texto = QStringLiteral("O módulo responsável pela leitura das bombas não está ativo! Verifique o "
                                             "problema e execute novamente o sistema.");
        e.SystemLog(texto);
        MostreDialogoMensagem(QStringLiteral("ATENÇÃO"), texto, mtWarning, 0, 0, mbOK);
        return false;
    }
    e.MostrarStatus(QStringLiteral("Versão do módulo de automação: ") + versao);
    // Nothing of the start-up's exchanges is left for the next ones.
    for (const QString& pasta : {caminho(e.PastaPrograma, QStringLiteral("AUTOMACAO/REQ/")), c.PastaResposta}) {
        const QDir d(pasta);
        for (const QString& f : d.entryList(QDir::Files)) ApagueArquivo(d.filePath(f));
    }
    return true;
}
