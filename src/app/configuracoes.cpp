#include "app/configuracoes.h"

#include "data/historico_config.h"
#include "common/config_ini.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/trava_rede.h"
#include "common/verificacao.h"
#include "payment/tef/configuracao_tef.h"
#include "pumps/impressao_automatica.h"
#include "pumps/precos_bombas.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace {

constexpr const char* SecaoECF = "Impressora Fiscal - Configuracoes";
constexpr const char* SecaoBombas = "Modulo Leitura das Bombas - Configuracoes";
constexpr const char* SecaoOleo = "Modulo Troca de Oleo - Configuracoes";
constexpr const char* SecaoHabilis = "Habilis - Configuracoes";
constexpr const char* SecaoPoynt = "Poynt - Configuracoes";
constexpr const char* SecaoBackup = "Backup - Configuracoes";
constexpr const char* SecaoGeral = "Sistema - Configuracoes Gerais";

// As the file spells it; the default while the file has none.
QString lido(const QStringList& config, const ItemConfiguracao& item) {
    const QString v = LeiaINIOriginal(QString::fromLatin1(item.secao), QString::fromLatin1(item.chave), config);
    return v.isEmpty() ? QString::fromUtf8(item.padrao) : v;
}

bool senha(TipoConfiguracao tipo) {
    return tipo == TipoConfiguracao::Senha || tipo == TipoConfiguracao::SenhaEmbaralhada;
}

}  // namespace

const std::vector<ItemConfiguracao>& ItensConfiguracao() {
    static const std::vector<ItemConfiguracao> itens = {
        {"Impressora fiscal", SecaoECF, "Numero do ECF", "Número do terminal (ECF)", TipoConfiguracao::Inteiro, "1", 1, 998},
        {"Impressora fiscal", SecaoECF, "Porta", "Porta serial da impressora fiscal (0 = sem impressora)",
         TipoConfiguracao::Inteiro, "0", 0, 255},
        // The module is on unless the file says "N".
        {"Leitura das bombas", SecaoBombas, "QEVO_Ativa", "Módulo de leitura automática das bombas habilitado.",
         TipoConfiguracao::Chave, "S", 0, 0, LeituraSN::ExcetoN},
        {"Leitura das bombas", SecaoBombas, "QEVO_VariosPrecosBico",
         "Permitir utilização de mais de um preço de venda por bico de abastecimento.", TipoConfiguracao::Chave, "N"},
        {"Leitura das bombas", SecaoBombas, "QEVO_ImpressaoAutomaticaAtiva",
         "Imprimir automaticamente cupons dos bicos com muitos abastecimentos pendentes (na seleção de caixa).",
         TipoConfiguracao::Chave, "N"},
        {"Leitura das bombas", SecaoBombas, "QEVO_ImpressaoAutomaticaLimite",
         "Abastecimentos pendentes por bico sem impressão automática", TipoConfiguracao::Inteiro, "5", 0, 999},
        {"Leitura das bombas", SecaoBombas, "QEVO_ImpressaoAutomaticaIntervalo",
         "Intervalo da impressão automática (milissegundos)", TipoConfiguracao::Inteiro, "5000", 1000, 600000},
        {"Leitura das bombas", SecaoBombas, "QEVO_FB_Maquina", "Máquina do banco de dados da automação",
         TipoConfiguracao::Texto, "", 0, 120},
        {"Leitura das bombas", SecaoBombas, "QEVO_FB_Diretorio", "Pasta de instalação do módulo de automação",
         TipoConfiguracao::Texto, "", 0, 255},
        {"Leitura das bombas", SecaoBombas, "QEVO_FB_UserName", "Usuário do banco de dados", TipoConfiguracao::Texto,
         "", 0, 30},
        {"Leitura das bombas", SecaoBombas, "QEVO_FB_Senha", "Senha do banco de dados",
         TipoConfiguracao::SenhaEmbaralhada, "", 0, 20},
        {"Leitura das bombas", SecaoBombas, "QEVO_FB_PortaTCP", "Porta TCP do banco de dados", TipoConfiguracao::Inteiro,
         "3050", 1, 65535},
        // One "1" (shown) or "0" a filling point, set with "D&efinir canais a exibir".
        {"Leitura das bombas", SecaoBombas, "QEVO_CanaisExibir", "Canais a exibir", TipoConfiguracao::Texto, "", 0, 48},
        // No built-in password: without one the nozzles' initial-totalizer correction is refused.
        {"Cadastros", SecaoGeral, "SenhaMaster", "Senha do usuário Master", TipoConfiguracao::SenhaEmbaralhada, "", 0, 20},
        // Empty: the zone of the station's state.
        {"Documentos eletrônicos", SecaoGeral, "FusoHorario",
         "Fuso horário dos documentos eletrônicos (ex.: America/Sao_Paulo; vazio: o do estado)", TipoConfiguracao::Texto,
         "", 0, 40},
        {"Troca de óleo", SecaoOleo, "Ativar comunicacao com o modulo PEMU Oleo",
         "Ativar comunicação com o módulo PEMU Óleo.", TipoConfiguracao::Chave, "N"},
        {"Troca de óleo", SecaoOleo, "Maquina de instalacao do banco de dados", "Máquina de instalação do banco de dados",
         TipoConfiguracao::Texto, "", 0, 120},
        {"Troca de óleo", SecaoOleo, "Path de instalacao do banco de dados na maquina acima",
         "Pasta do banco de dados na máquina acima", TipoConfiguracao::Texto, "", 0, 255},
        {"Troca de óleo", SecaoOleo, "Nome do usuario no banco de dados", "Usuário do banco de dados",
         TipoConfiguracao::Texto, "", 0, 30},
        {"Troca de óleo", SecaoOleo, "Senha de acesso ao banco de dados", "Senha do banco de dados",
         TipoConfiguracao::Senha, "", 0, 20},
        {"Troca de óleo", SecaoOleo, "Porta de comunicacao no banco de dados", "Porta TCP do banco de dados",
         TipoConfiguracao::Inteiro, "3050", 1, 65535},
        {"Habilis", SecaoHabilis, "Integracao ativa", "Integração com os orçamentos do sistema Habilis.",
         TipoConfiguracao::Chave, "N"},
        {"Poynt", SecaoPoynt, "Integracao ativa", "Integração de dados com os terminais Rede/POYNT.",
         TipoConfiguracao::Chave, "N"},
        {"TEF", SecaoTEFDedicada, "SITEF_Ativo", "TEF dedicado (SiTef) habilitado.",
         TipoConfiguracao::Chave, "N", 0, 0, LeituraSN::IniciaComS},
        {"TEF", SecaoTEFDedicada, "SITEF_IPServidor", "Endereço do servidor SiTef", TipoConfiguracao::Texto, "", 0, 100},
        {"TEF", SecaoTEFDedicada, "SITEF_CodigoLoja", "Código da loja no SiTef", TipoConfiguracao::Texto, "", 0, 8},
        {"TEF", SecaoTEFDedicada, ChaveSegundaVia, "Desabilitar impressão da segunda via do comprovante de transação.",
         TipoConfiguracao::Chave, "N", 0, 0, LeituraSN::IniciaComS},
        {"TEF", SecaoTEFDedicada, ChaveSenhaAcessoTEF, "Senha de acesso às funções administrativas do TEF",
         TipoConfiguracao::SenhaEmbaralhada, "", 0, 10},
        {"TEF", SecaoTEFDiscada, "Tef_Ativo", "TEF discado habilitado.",
         TipoConfiguracao::Chave, "N", 0, 0, LeituraSN::IniciaComS},
        {"TEF", SecaoTEFDiscada, "Tef_Timeout", "Segundos de espera pelo gerenciador padrão (recomendado: 8)",
         TipoConfiguracao::Inteiro, "8", 1, 600},
        {"TEF", SecaoTEFDiscada, "Tef_CopiasComprovante", "Cópias de cada comprovante TEF", TipoConfiguracao::Inteiro, "2", 1, 9},
        {"TEF", SecaoTEFDiscada, "Tef_Redecard_ON", "Gerenciador Redecard (TEF_DIAL) habilitado.",
         TipoConfiguracao::Chave, "N", 0, 0, LeituraSN::IniciaComS},
        {"TEF", SecaoTEFDiscada, "Tef_Redecard_ReqDir", "Pasta de requisições Redecard", TipoConfiguracao::Texto, "", 0, 255},
        {"TEF", SecaoTEFDiscada, "Tef_Redecard_RespDir", "Pasta de respostas Redecard", TipoConfiguracao::Texto, "", 0, 255},
        {"TEF", SecaoTEFDiscada, "Tef_VisaNet_ON", "Gerenciador VisaNet (TEF_DIAL) habilitado.",
         TipoConfiguracao::Chave, "N", 0, 0, LeituraSN::IniciaComS},
        {"TEF", SecaoTEFDiscada, "Tef_VisaNet_ReqDir", "Pasta de requisições VisaNet", TipoConfiguracao::Texto, "", 0, 255},
        {"TEF", SecaoTEFDiscada, "Tef_VisaNet_RespDir", "Pasta de respostas VisaNet", TipoConfiguracao::Texto, "", 0, 255},
        {"TEF", SecaoTEFDiscada, "Tef_TecBan_ON", "Gerenciador TecBan (TEF_DISC) habilitado.",
         TipoConfiguracao::Chave, "N", 0, 0, LeituraSN::IniciaComS},
        {"TEF", SecaoTEFDiscada, "Tef_TecBan_ReqDir", "Pasta de requisições TecBan", TipoConfiguracao::Texto, "", 0, 255},
        {"TEF", SecaoTEFDiscada, "Tef_TecBan_RespDir", "Pasta de respostas TecBan", TipoConfiguracao::Texto, "", 0, 255},
        {"TEF", SecaoTEFDiscada, "Tef_Gerenciador", "Gerenciador (SIMULADOR: o simulado, iniciado com o PDV)",
         TipoConfiguracao::Texto, "", 0, 20},
        {"Backup", SecaoBackup, "Realizar backup automatico", "Realizar o backup automático ao sair do sistema.",
         TipoConfiguracao::Chave, "N"},
        {"Backup", SecaoBackup, "Perguntar antes do backup", "Perguntar antes de realizar o backup.",
         TipoConfiguracao::Chave, "S", 0, 0, LeituraSN::ExcetoN},
        {"Backup", SecaoBackup, "Caminho do backup 1", "Pasta do backup 1", TipoConfiguracao::Texto, "", 0, 255},
        {"Backup", SecaoBackup, "Caminho do backup 2", "Pasta do backup 2", TipoConfiguracao::Texto, "", 0, 255},
    };
    return itens;
}

int IndiceConfiguracao(const char* secao, const char* chave) {
    const std::vector<ItemConfiguracao>& itens = ItensConfiguracao();
    for (size_t i = 0; i < itens.size(); ++i)
        if (std::strcmp(itens[i].secao, secao) == 0 && std::strcmp(itens[i].chave, chave) == 0) return int(i);
    return -1;
}

bool ChaveLigada(const ItemConfiguracao& item, const QString& valor) {
    const QString v = UpperCaseAcentuado(valor.isEmpty() ? QString::fromUtf8(item.padrao) : valor.trimmed());
    switch (item.leitura) {
    case LeituraSN::SomenteS: return v == QLatin1String("S");
    case LeituraSN::IniciaComS: return v.startsWith(u'S');
    case LeituraSN::ExcetoN: return v != QLatin1String("N");
    }
    return false;
}

void CarregueConfiguracoes(const QStringList& config, int numeroParametro, EstadoMain& e) {
    const auto item = [](const char* secao, const char* chave) -> const ItemConfiguracao& {
        return ItensConfiguracao()[size_t(IndiceConfiguracao(secao, chave))];
    };
    const auto valor = [&](const char* secao, const char* chave) { return lido(config, item(secao, chave)); };
    const auto ligada = [&](const char* secao, const char* chave) {
        return ChaveLigada(item(secao, chave), valor(secao, chave));
    };
    e.NumeroPDV = valor(SecaoECF, "Numero do ECF").toInt();
    if (e.NumeroPDV < 1 || e.NumeroPDV > 998) e.NumeroPDV = 1;
    if (numeroParametro > 0) e.NumeroPDV = numeroParametro;
    if (e.ModoServidor) e.NumeroPDV = 999;
    // The modes without a fiscal printer keep its port off.
    const bool semImpressoraFiscal = e.ModoDFe() || e.ModoPV || e.ModoServidor || e.ModoProducao ||
                                     e.ModoServidorImpressao;
    e.PortaECF = semImpressoraFiscal ? 0 : std::max(0, valor(SecaoECF, "Porta").toInt());
    e.Config.LeituraBombasAtiva = ligada(SecaoBombas, "QEVO_Ativa");
    OpcoesImpressaoAutomatica& impressao = opcoesImpressaoAutomatica();
    impressao.Ativa = e.Config.LeituraBombasAtiva && ligada(SecaoBombas, "QEVO_ImpressaoAutomaticaAtiva");
    impressao.Limite = int16_t(std::clamp(valor(SecaoBombas, "QEVO_ImpressaoAutomaticaLimite").toInt(), 0, 999));
    impressao.Intervalo = std::clamp(valor(SecaoBombas, "QEVO_ImpressaoAutomaticaIntervalo").toInt(), 1000, 600000);
    impressao.FormaPG = -1;
    opcoesPrecosBombas().VariosPrecosPorBico = ligada(SecaoBombas, "QEVO_VariosPrecosBico");
    e.Config.OleoAtivo = ligada(SecaoOleo, "Ativar comunicacao com o modulo PEMU Oleo");
    e.IntegracaoHabilis = ligada(SecaoHabilis, "Integracao ativa");
    e.IntegracaoPoynt = ligada(SecaoPoynt, "Integracao ativa");
}

ProblemaConfig VerifiqueArquivoConfig(const QString& arquivo, const QStringList& lido, bool terminalDefinido) {
    QFile f(arquivo);
    if (!f.exists() || !f.open(QIODevice::ReadOnly)) return {};
    QByteArray bytes = f.readAll();
    // An old editor's end-of-file mark is no damage.
    while (bytes.endsWith('\x1A')) bytes.chop(1);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto c = uchar(bytes[i]);
        if ((c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F)
            return {QStringLiteral("contém caracteres que um arquivo de configurações não tem (byte %1): está "
                                   "danificado ou não é um arquivo de configurações")
                        .arg(i + 1),
                    true};
    }
    const bool secao = std::any_of(lido.begin() + std::min<qsizetype>(1, lido.size()), lido.end(),
                                   [](const QString& l) { return l.contains(u'[') && l.contains(u']'); });
    if (!bytes.trimmed().isEmpty() && !secao)
        return {QStringLiteral("não tem nenhuma seção: não é um arquivo de configurações"), true};
    if (bytes.isEmpty() || bytes.endsWith('\n')) return {};
    bool ok = false;
    const int numero = LeiaINI(QString::fromLatin1(SecaoECF), QStringLiteral("Numero do ECF"), lido).toInt(&ok);
    if (!terminalDefinido && (!ok || numero < 1 || numero > 998))
        return {QStringLiteral("termina no meio de uma linha e não traz o número do terminal (Numero do ECF): "
                               "parece cortado"),
                true};
    return {QStringLiteral("termina no meio de uma linha: a última configuração pode ter sido cortada"), false};
}

void EdicaoConfiguracoes::carregue(const QStringList& config) {
    const std::vector<ItemConfiguracao>& itens = ItensConfiguracao();
    valores_.assign(itens.size(), QString());
    alterados_.assign(itens.size(), false);
    for (size_t i = 0; i < itens.size(); ++i) {
        if (senha(itens[i].tipo)) continue;
        valores_[i] = lido(config, itens[i]);
        if (itens[i].tipo == TipoConfiguracao::Chave)
            valores_[i] = ChaveLigada(itens[i], valores_[i]) ? QStringLiteral("S") : QStringLiteral("N");
    }
}

bool EdicaoConfiguracoes::altere(int indice, const QString& valor, QString& erro) {
    const ItemConfiguracao& item = ItensConfiguracao()[size_t(indice)];
    QString v = valor.trimmed();
    // Left as shown: the file keeps its value, whatever a typed one would have to meet.
    if (!senha(item.tipo) && v == valores_[size_t(indice)]) return true;
    switch (item.tipo) {
    case TipoConfiguracao::Chave:
        v = v.toUpper();
        if (v != QLatin1String("S") && v != QLatin1String("N")) {
            erro = QStringLiteral("ATENÇÃO\r\r\"%1\": informe S ou N.").arg(QString::fromUtf8(item.legenda));
            return false;
        }
        break;
    case TipoConfiguracao::Inteiro: {
        bool ok = false;
        const int n = v.toInt(&ok);
        if (!ok || n < item.minimo || n > item.maximo) {
            erro = QStringLiteral("ATENÇÃO\r\r\"%1\": informe um número de %2 a %3.")
                       .arg(QString::fromUtf8(item.legenda)).arg(item.minimo).arg(item.maximo);
            return false;
        }
        v = QString::number(n);
        break;
    }
    case TipoConfiguracao::Senha:
    case TipoConfiguracao::SenhaEmbaralhada:
        if (v.isEmpty()) return true;  // the stored password stays
        [[fallthrough]];
    case TipoConfiguracao::Texto:
        if (v.size() > item.maximo) {
            erro = QStringLiteral("ATENÇÃO\r\r\"%1\": no máximo %2 caracteres.")
                       .arg(QString::fromUtf8(item.legenda)).arg(item.maximo);
            return false;
        }
        // A ";" would start a comment in the file and cut the value there.
        if (v.contains(';')) {
            erro = QStringLiteral("ATENÇÃO\r\r\"%1\": o caractere \";\" não é aceito.").arg(QString::fromUtf8(item.legenda));
            return false;
        }
        break;
    }
    if (v == valores_[size_t(indice)] && !senha(item.tipo)) return true;
    valores_[size_t(indice)] = senha(item.tipo) ? QString() : v;
    alterados_[size_t(indice)] = true;
    if (senha(item.tipo)) senhas_[size_t(indice)] = v;
    return true;
}

bool EdicaoConfiguracoes::algumAlterado() const {
    return std::find(alterados_.begin(), alterados_.end(), true) != alterados_.end();
}

void EdicaoConfiguracoes::apliqueEm(QStringList& config) const {
    const std::vector<ItemConfiguracao>& itens = ItensConfiguracao();
    for (size_t i = 0; i < itens.size(); ++i) {
        if (!alterados_[i]) continue;
        QString v = senha(itens[i].tipo) ? senhas_.at(i) : valores_[i];
        if (itens[i].tipo == TipoConfiguracao::SenhaEmbaralhada) v = EmbaralheTextoComControleLargo(v, 0);
        GraveINI(QString::fromLatin1(itens[i].secao), QString::fromLatin1(itens[i].chave), v, config);
    }
}

bool GraveConfiguracoes(const EdicaoConfiguracoes& edicao) {
    EstadoMain& e = frmMain();
    // The lock is held from the read to the save: two stations saving at once never lose each
    // other's keys. While another station saves, the save waits for it as the stations do.
    QStringList antes, depois;
    {
        OpcoesTravaRede opcoes;
        opcoes.aguardar = true;
        QString motivo;
        opcoes.motivo = &motivo;
        const TravaArquivoControle trava(QString::fromLatin1(TravaConfigINI), opcoes);
        if (!trava) {
            // Only a lock held elsewhere is another station; any other refusal is the disk's.
            if (motivo == QString::fromUtf8(EmUsoPorOutraEstacao))
                MostreErro(QStringLiteral("O arquivo de configurações está sendo gravado por outra estação. "
                                          "As alterações não foram gravadas; tente novamente."));
            else
                MostreErro(QStringLiteral("O disco recusou a gravação das configurações (") + motivo +
                           QStringLiteral("). As alterações não foram gravadas."));
            return false;
        }
        QStringList config;
        // A file that is there but cannot be read is never replaced.
        const QString arquivo = ArquivoConfigINI();
        const bool lido = CarregueINI(arquivo, config) || (!QFileInfo::exists(arquivo) && NovoINI(arquivo, config));
        antes = config.mid(1);
        if (lido) edicao.apliqueEm(config);
        depois = config.mid(1);
        if (!lido || !SalveINI(config)) {
            MostreErro(QStringLiteral("Não foi possível ") + (lido ? QStringLiteral("gravar") : QStringLiteral("ler")) +
                       QStringLiteral(" o arquivo de configurações ") + arquivo +
                       QStringLiteral(". As alterações não foram gravadas."));
            return false;
        }
    }
    GraveHistoricoConfig(antes, depois);
    e.SystemLog(QStringLiteral("Configurações gravadas"));
    return true;
}
