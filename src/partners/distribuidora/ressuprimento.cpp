#include "partners/distribuidora/ressuprimento.h"

#include "common/calendario.h"
#include "common/campos.h"
#include "common/config_ini.h"
#include "common/opcoes_retaguarda.h"
#include "common/valores.h"
#include "partners/json_parceiros.h"
#include "registry/arquivos_cadastros.h"
#include "registry/nozzles/tanques.h"
#include "server/links/medidor/protocolo_medidor.h"

OpcoesPostagemRessuprimento LeiaOpcoesRessuprimento(const QStringList& linhas) {
    OpcoesPostagemRessuprimento o;
    o.Ativo = linhas.value(3).trimmed() == QLatin1String("T");
    o.Token = linhas.value(4).trimmed();
    o.Intervalo = qMax(0, TextoToInteiro(linhas.value(5)));
    return o;
}

OpcoesPostagemRessuprimento CarregueOpcoesRessuprimento() {
    return LeiaOpcoesRessuprimento(LinhasOpcoesRetaguarda(QStringLiteral("WC6169053.PEMU")));
}

QString EnderecoRessuprimento(const QStringList& configIni) {
    QString e = LeiaINI(QStringLiteral("Parceiros - Configuracoes"), QStringLiteral("URL Ressuprimento"), configIni).trimmed();
    while (e.endsWith(u'/')) e.chop(1);
    return e;
}

FonteRessuprimento EscolhaFonteRessuprimento(bool conexaoAtiva, bool exibirEstoque, bool exibirEstoqueSemLeitura) {
    if (exibirEstoqueSemLeitura && !conexaoAtiva) return FonteRessuprimento::RegistrosTanques;
    if (conexaoAtiva && exibirEstoque) return FonteRessuprimento::Medidor;
    return FonteRessuprimento::Nenhuma;
}

bool MedicoesRegistrosTanques(int32_t dia, std::vector<MedicaoTanque>& medicoes) {
    medicoes.clear();
    const FimVarredura fim = VarraArquivo<LayoutTanque>(ArquivoDados(QString::fromLatin1(ArquivoTanques)),
                                                        [&](const RegTanque& t, int64_t) {
        if (!TanqueUtilizavel(t, dia)) return false;
        Valor estoque = t.leia<"Estoque">();
        if (estoque < Valor()) estoque = Valor();
        medicoes.push_back({QString::number(t.leia<"TanqueLMC">()), ValorToTexto(estoque).replace(u',', u'.'),
                            QStringLiteral("M")});
        return false;
    });
    return fim != FimVarredura::SemArquivo;
}

std::vector<MedicaoTanque> MedicoesLinhasMedidor(const QStringList& linhas, QStringList* recusadas) {
    std::vector<MedicaoTanque> m;
    for (const QString& l : linhas) {
        // A line the gauge's own reader refuses (short, another form of number) is not posted.
        medidor::LeituraTanque leitura;
        if (!medidor::LeiaRegistro(l, leitura)) {
            if (recusadas) *recusadas << l;
            continue;
        }
        m.push_back({QString::number(leitura.tanque), ValorToTextoPonto3Dec(leitura.volume), QStringLiteral("A")});
    }
    return m;
}

QString RessuprimentoPetrobras_MonteJSON(const QString& cnpj, const std::vector<MedicaoTanque>& medicoes) {
    if (medicoes.empty()) return {};
    EscritorJSON j;
    j.abraObjeto().abraLista(QStringLiteral("medicoes"));
    for (const MedicaoTanque& m : medicoes) {
        j.abraObjeto()
            .texto(QStringLiteral("cnpj"), cnpj)
            .texto(QStringLiteral("codigoTanque"), m.tanque)
            .texto(QStringLiteral("volume"), m.volume)
            .texto(QStringLiteral("idadeMedicao"), QStringLiteral("0"))
            .texto(QStringLiteral("modoMedicao"), m.modo)
            .texto(QStringLiteral("tanqueAtivo"), QStringLiteral("1"))
            .fecheObjeto();
    }
    j.fecheLista().fecheObjeto();
    return j.resultado();
}

QString RessuprimentoPetrobras_MensagemRetorno(int codigo) {
    static const char* const mensagens[] = {
        "Dados gravados com sucesso",
        "É obrigatório enviar nível e/ou volume",
        "O campo nível e/ou volume devem ser positivos",
        "CNPJ inválido",
        "CNPJ é obrigatório",
        "Cálculo do DV do CNPJ inválido",
        "Código do Tanque é obrigatório",
        "Idade Medição é obrigatória",
        "O campo IdadeMedicao deve ser positivo",
        "O campo ModoMedicao deve ser vazio, A ou M. (vazio - desconhecido / A - Automatico / M - Manual)",
        "O campo TanqueAtivo deve ser vazio, 1 ou 0. (vazio - desconhecido / 1 - Ativo / 0 - Inativo)",
    };
    if (codigo < 0 || codigo > 10) return QStringLiteral("Erro desconhecido");
    return QString::fromUtf8(mensagens[codigo]);
}

namespace {

void colete(const NoJSON& no, QStringList& lista) {
    if (no.objeto()) {
        const NoJSON* tanque = no.membro(QStringLiteral("codigoTanque"));
        const NoJSON* codigo = no.membro(QStringLiteral("codigo"));
        if (tanque && codigo) {
            const QString c = codigo->valorTexto().trimmed();
            bool ok = false;
            const int n = c.toInt(&ok);
            lista << QStringLiteral("Tanque: ") + tanque->valorTexto().trimmed() + QStringLiteral(" = ") + c +
                         QStringLiteral(" - ") + RessuprimentoPetrobras_MensagemRetorno(ok ? n : -1);
            return;
        }
        for (const auto& [nome, filho] : no.membros) colete(filho, lista);
    } else if (no.lista()) {
        for (const NoJSON& filho : no.itens) colete(filho, lista);
    }
}

}  // namespace

bool LeiaResultadosRessuprimento(const QString& resposta, QStringList& lista) {
    NoJSON raiz;
    if (!LeiaJSON(resposta, raiz)) return false;
    QStringList linhas;
    colete(raiz, linhas);
    if (linhas.isEmpty()) return false;
    lista << linhas;
    return true;
}

void RessuprimentoPetrobras_EnvieMedicoes(QStringList& lista, const QString& cnpj,
                                          const std::vector<MedicaoTanque>& medicoes, const QString& token) {
    lista.clear();
    lista << QString::fromUtf8(SemDadosRessuprimento);
    const QString json = RessuprimentoPetrobras_MonteJSON(cnpj, medicoes);
    if (json.isEmpty()) return;
    lista.clear();
    RessuprimentoPetrobras_Envie(QStringLiteral("medicao"), json, token, lista);
}
