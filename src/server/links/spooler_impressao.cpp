#include "server/links/spooler_impressao.h"

#include "common/documentos.h"
#include "common/estado.h"
#include "data/regs_flags.h"

namespace {
constexpr const char* SessaoSpoolerImpressao = "frmServerImp_Spooler";
constexpr const char* ChaveBloquearMensagem = "BLOQUEAR_MENSAGEM";
}  // namespace

SpoolerImpressao::SpoolerImpressao(RegistroBloqueio registro) : registro_(std::move(registro)) {
    if (!registro_.leia)
        registro_.leia = [] {
            QString valor;
            REGS_LerValor(QString::fromLatin1(SessaoSpoolerImpressao), QString::fromLatin1(ChaveBloquearMensagem), {}, valor);
            return valor;
        };
    if (!registro_.grave)
        registro_.grave = [](const QString& valor) {
            return REGS_GravarValor(QString::fromLatin1(SessaoSpoolerImpressao), QString::fromLatin1(ChaveBloquearMensagem),
                                    {}, valor);
        };
}

QStringList SpoolerImpressao::Colunas() {
    return {QStringLiteral("Endereço de impressão"), QStringLiteral("Status retornado pelo comando de impressão"),
            QStringLiteral("Mensagem")};
}

void SpoolerImpressao::AdicioneLog(const QString& mensagem, const QString& endereco, const QString& status) {
    if (trabalhos_.size() >= TrabalhosMaximos) trabalhos_.removeFirst();
    QString linha = mensagem;
    linha.remove('\r');
    linha.remove('\n');
    trabalhos_.append({endereco, status, linha, mensagem});
}

void SpoolerImpressao::LeiaBloqueioMensagem() {
    bloquear_ = registro_.leia().startsWith('T', Qt::CaseInsensitive);
}

void SpoolerImpressao::definaBloqueioMensagem(bool bloquear) {
    bloquear_ = bloquear;
    registro_.grave(bloquear ? QStringLiteral("T") : QStringLiteral("F"));
}

QString SpoolerImpressao::Titulo(const QString& versao) const {
    return QStringLiteral("PEMUPDV Servidor de impressão v") + versao;
}

QString SpoolerImpressao::NomeEmpresa() const {
    const EstadoMain& e = frmMain();
    return e.NomeFantasia + QStringLiteral("  |  ") + FormateCPFCNPJ(e.CNPJ) + QStringLiteral("  |  ") + e.Cidade + '-' + e.UF;
}
