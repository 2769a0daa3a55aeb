#include "app/dados_empresa.h"

#include "common/config_ini.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/texto.h"
#include "cash/fechamento/servicos_fechamento.h"
#include "coupon/estado_cupom.h"
#include "dfe/fila/configuracao_dfe.h"

namespace {

struct CampoEmpresa {
    const char* chave;
    QString DadosEmpresa::*membro;
    int largura;
};

// The widths the reports and documents print the company data in.
const CampoEmpresa CamposEmpresa[] = {
    {"Nome_Fantasia", &DadosEmpresa::NomeFantasia, 45}, {"Razao", &DadosEmpresa::RazaoSocial, 45},
    {"CNPJ", &DadosEmpresa::CNPJ, 18},                  {"IE", &DadosEmpresa::IE, 18},
    {"Logradouro", &DadosEmpresa::Logradouro, 100},     {"Numero", &DadosEmpresa::Numero, 10},
    {"Complemento", &DadosEmpresa::Complemento, 40},    {"Bairro", &DadosEmpresa::Bairro, 40},
    {"Cidade", &DadosEmpresa::Cidade, 30},              {"UF", &DadosEmpresa::UF, 2},
    {"CEP", &DadosEmpresa::CEP, 10},                    {"Telefone", &DadosEmpresa::Telefone, 20},
};

bool recuseEmpresa(DadosEmpresa& d, QString& erro, const QString& motivo) {
    d = DadosEmpresa();
    erro = QStringLiteral("Dados da empresa recusados (CONFIG.INI, seção \"%1\"): %2")
               .arg(QLatin1String(SecaoDadosEmpresa), motivo);
    return false;
}

}  // namespace

bool LeiaDadosEmpresa(const QStringList& config, DadosEmpresa& d, QString& erro) {
    d = DadosEmpresa();
    erro.clear();
    const QString secao = QString::fromLatin1(SecaoDadosEmpresa);
    for (const CampoEmpresa& c : CamposEmpresa) {
        const QString valor = LeiaINIOriginal(secao, QString::fromLatin1(c.chave), config).trimmed();
        for (QChar ch : valor)
            if (ch.category() == QChar::Other_Control)
                return recuseEmpresa(d, erro, QStringLiteral("\"%1\" contém caracteres de controle.").arg(QLatin1String(c.chave)));
        if (valor.size() > c.largura)
            return recuseEmpresa(d, erro, QStringLiteral("\"%1\" passa de %2 caracteres.")
                                              .arg(QLatin1String(c.chave)).arg(c.largura));
        d.*(c.membro) = valor;
    }
    d.UF = d.UF.toUpper();
    if (!d.CNPJ.isEmpty() && !CPFCNPJValido(ReturnSoDigitos(d.CNPJ)))
        return recuseEmpresa(d, erro, QStringLiteral("o CNPJ \"%1\" não é válido.").arg(d.CNPJ));
    if (!d.UF.isEmpty() && !UFValida(d.UF))
        return recuseEmpresa(d, erro, QStringLiteral("a UF \"%1\" não existe.").arg(d.UF));
    if (!d.CEP.isEmpty() && ReturnSoDigitos(d.CEP).size() != 8)
        return recuseEmpresa(d, erro, QStringLiteral("o CEP \"%1\" não tem 8 dígitos.").arg(d.CEP));
    return true;
}

void ApliqueDadosEmpresa(const DadosEmpresa& d, EstadoMain& e) {
    e.NomeFantasia = d.NomeFantasia;
    e.RazaoSocial = d.RazaoSocial;
    e.CNPJ = d.CNPJ;
    e.InscricaoEstadual = d.IE;
    e.Logradouro = d.Logradouro;
    e.Bairro = d.Bairro;
    e.Cidade = d.Cidade;
    e.UF = d.UF;
    ConfiguracaoDFe& c = configDFe();
    c.EmitenteNumero = d.Numero;
    c.EmitenteComplemento = d.Complemento;
    c.EmitenteCEP = d.CEP;
    c.EmitenteTelefone = d.Telefone;
}

void ApliqueRegrasDoEstado(EstadoMain& e) {
    static const QStringList semPAF{QStringLiteral("SP"), QStringLiteral("GO"), QStringLiteral("PR"), QStringLiteral("DF")};
    const bool estadoPedePAF = !semPAF.contains(e.UF.trimmed().toUpper());
    const bool servidor = e.ModoServidor || e.ModoServidorImpressao;
    estadoCupom().RegrasPAF = estadoPedePAF && !e.ModoDFe() && !servidor;
    configFechamento().RegrasPAF = estadoCupom().RegrasPAF;
    e.PAFExigeAutomacao = estadoCupom().RegrasPAF;
    e.RelatoriosGerenciaisNomeados = estadoPedePAF && !e.ModoDFe() && !servidor;
}
